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
#include "platform/render/render_scaler.h"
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
  int frameCap = 60;        // frames per second when no swap waits for the display; 0 for none
  float renderScale =
      0.0f;  // share of the window's resolution the 3D view is drawn at; 0: chosen by frame time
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

  // The 3D view is drawn at a share of the window's resolution and stretched over it; the UI
  // keeps the full resolution. 0 chooses the share from the measured frame times (on a real
  // clock; a manual clock keeps full resolution), otherwise it is kept within [0.5, 1].
  void setRenderScale(float scale);
  float renderScale() const;
  bool renderScaleAutomatic() const;

  // The host's loop calls this after each frame: it waits out the rest of the frame at the
  // frame cap, unless the swap already waits for the display.
  void pace();

  // Every SDL event the window receives is handed on (as const SDL_Event*), e.g. to the input
  // subsystem, after the renderer has looked at window events.
  void setEventSink(std::function<void(const void* sdlEvent)> sink) { sink_ = std::move(sink); }

  // Writes the next drawn frame to `path` as a PNG. In headless mode that frame is drawn
  // offscreen just for it. A path checkPngTarget refuses is refused at once: false, with the
  // reason in `error`. Every failure goes to the log and to the results.
  bool requestScreenshot(std::filesystem::path path, std::string* error = nullptr);
  // Drops the screenshots still waiting for a frame (one that was not drawn), each reported as
  // failed for `why`, so that no later frame writes them.
  void cancelScreenshots(const std::string& why);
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
  void onSceneLoaded() override;
  void onQuit() override;

 private:
  struct Gpu;
  bool ensureContext();
  // True when this frame would show what the last drawn one shows (on a real clock only).
  bool atRest();
  std::uint64_t viewDigest() const;   // the cameras
  std::uint64_t worldDigest() const;  // renderers, materials, lights, terrains
  // Builds the programs the scene will draw with, and has the driver meet them, while it loads.
  void warmUp();
  void handleWindowEvent(const void* sdlEvent);
  void writeScreenshots();
  void reportScreenshot(ScreenshotResult result);

  Engine& engine_;
  RenderOptions options_;
  RenderWorld world_;
  Gui gui_;
  std::unique_ptr<Gpu> gpu_;
  std::string contextError_;
  bool contextFailed_ = false;
  bool drawing_ = false;  // this frame is being drawn
  bool exposed_ = true;   // the window needs its picture again (shown, uncovered, resized)
  struct Rest {           // digests of the last drawn frame
    bool known = false;   // of view, ui and world (else of view alone)
    std::uint64_t view = 0, ui = 0, world = 0;
    double drawnAt = 0.0;  // wall seconds
  } rest_;
  bool minimised_ = false;
  bool staticsBuilt_ = false;  // the scene's static scenery is merged
  int width_ = 0, height_ = 0;
  std::function<void(const void*)> sink_;
  std::vector<std::filesystem::path> pendingShots_;
  std::vector<ScreenshotResult> shots_;
  std::function<void(const ScreenshotResult&)> listener_;
  RenderStats stats_;
  std::uint64_t framesDrawn_ = 0;
  RenderScaler scaler_;
  double frameStart_ = 0.0;  // wall seconds
  double slept_ = 0.0;       // in pace(), or in a swap waiting for the display, since frameStart_
  double nextFrame_ = 0.0;   // when pace() lets the next frame start
  std::vector<double> swapWaits_;  // seconds the last swaps blocked
  bool swapped_ = false;           // this frame was swapped onto the window
  Vec3 ambient_{0.42f, 0.45f, 0.5f};
  bool screenSaverEnabled_ = true;
};

}  // namespace cl
