#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/subsystem.h"
#include "platform/render/gui.h"
#include "platform/render/render_stats.h"
#include "platform/render/render_world.h"

namespace cl {

class Engine;

enum class RenderMode {
  Headless,   // no window, nothing drawn, except a frame a screenshot was asked for (offscreen)
  Windowed,   // a resizable window (offscreen when there is no display)
  Offscreen,  // every frame drawn into a hidden surface (tests, tools)
};

struct RenderOptions {
  RenderMode mode = RenderMode::Windowed;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;  // borderless, at the desktop's size; F11 toggles it
  bool vsync = true;        // adaptive where offered
  int frameCap = 60;        // frames per second when there is no vsync; 0 for none
  std::string title = "Coachline";
  std::filesystem::path icon;  // a PNG for the window's icon; none when empty
};

struct ScreenshotResult {
  std::filesystem::path path;
  bool ok = false;
  std::string error;
  std::uint64_t frame = 0;
};

// The window owner and OpenGL renderer. Each frame it pumps the window's events in onInput,
// draws the cameras in onRender, then in onPresent the canvases and the onGui calls, writes any
// screenshot asked for and shows the frame.
class Renderer : public Subsystem {
 public:
  SubsystemSlot slot() const override { return SubsystemSlot::Window; }
  Renderer(Engine& engine, RenderOptions options);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  const RenderOptions& options() const { return options_; }
  RenderWorld& world() { return world_; }
  Gui& gui() { return gui_; }

  // The drawn frame in pixels (the window's drawable size, or the options' size).
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  // An OpenGL context is open; the error text says why not when one failed to open.
  bool hasContext() const;
  const std::string& contextError() const { return contextError_; }

  bool fullscreen() const;
  void setFullscreen(bool on);
  // Desktop services of the window. The screen-saver choice holds from before the window
  // opens; without a window the clipboard answers false.
  void setScreenSaverEnabled(bool enabled);
  bool setClipboardText(const std::string& text);
  bool vsyncActive() const;

  // Every SDL event the window receives is handed on (as const SDL_Event*), e.g. to the input
  // subsystem, after the renderer has looked at window events.
  void setEventSink(std::function<void(const void* sdlEvent)> sink) { sink_ = std::move(sink); }

  // Writes the next drawn frame to `path` as a PNG. In headless mode that frame is drawn
  // offscreen just for it. Errors (an unwritable path) go to the log and to the result.
  void requestScreenshot(std::filesystem::path path);
  bool screenshotPending() const { return !pendingShots_.empty(); }
  const std::vector<ScreenshotResult>& screenshots() const { return shots_; }
  void setScreenshotListener(std::function<void(const ScreenshotResult&)> fn) {
    listener_ = std::move(fn);
  }

  // The last drawn frame, RGBA rows from the top; false when nothing was drawn yet.
  bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
  // One pixel of the last drawn frame, (0, 0) at the top-left; black when there is none.
  Vec4 pixel(int x, int y);

  // Waits until the GPU has finished the frames asked for (benchmarks time whole frames).
  void finish();

  const RenderStats& stats() const { return stats_; }
  std::uint64_t framesDrawn() const { return framesDrawn_; }
  Vec3 ambientColor() const;
  void setAmbientColor(Vec3 c);

  void onInput() override;
  void onRender() override;
  void onPresent() override;
  void onQuit() override;

 private:
  struct Gpu;
  bool ensureContext();
  void handleWindowEvent(const void* sdlEvent);
  void writeScreenshots();

  Engine& engine_;
  RenderOptions options_;
  RenderWorld world_;
  Gui gui_;
  std::unique_ptr<Gpu> gpu_;
  std::string contextError_;
  bool contextFailed_ = false;
  bool drawing_ = false;  // this frame is being drawn
  bool minimised_ = false;
  int width_ = 0, height_ = 0;
  std::function<void(const void*)> sink_;
  std::vector<std::filesystem::path> pendingShots_;
  std::vector<ScreenshotResult> shots_;
  std::function<void(const ScreenshotResult&)> listener_;
  RenderStats stats_;
  std::uint64_t framesDrawn_ = 0;
  double lastPresent_ = -1.0;
  Vec3 ambient_{0.42f, 0.45f, 0.5f};
  bool screenSaverEnabled_ = true;
};

}  // namespace cl
