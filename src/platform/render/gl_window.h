#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cl {

// An SDL window with an OpenGL 3.3 core context. Without a display (or when asked for a hidden
// surface) it uses SDL's offscreen driver, which Mesa serves through EGL. SDL types stay in the
// .cpp so that nothing above the renderer sees them.
class GlWindow {
 public:
  struct Config {
    bool visible = true;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Coachline";
    // The window's icon: RGBA8 rows from the top; none when empty.
    int iconWidth = 0;
    int iconHeight = 0;
    std::vector<std::uint8_t> iconRgba;
  };

  static std::unique_ptr<GlWindow> open(const Config& config, std::string& error);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  bool visible() const { return visible_; }
  bool vsyncActive() const { return swapInterval_ != 0; }
  bool fullscreen() const { return fullscreen_; }
  void setFullscreen(bool on);
  void drawableSize(int& width, int& height) const;
  void makeCurrent();
  void swap();
  // Hands every queued SDL event (as const SDL_Event*) to `fn`.
  void pump(const std::function<void(const void* sdlEvent)>& fn);
  std::uint32_t windowId() const;
  // The desktop's screen saver (and display sleep) while this window is open.
  void setScreenSaverEnabled(bool enabled);
  bool setClipboardText(const std::string& text);

 private:
  GlWindow() = default;
  void* window_ = nullptr;   // SDL_Window*
  void* context_ = nullptr;  // SDL_GLContext
  bool visible_ = false;
  bool fullscreen_ = false;
  int swapInterval_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace cl
