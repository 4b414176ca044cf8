/*
 * Opens an SDL window with an OpenGL context and wraps the calls made on it afterwards. open()
 * starts video, sets the GL attributes, creates window and context and picks the swap interval; if
 * video, window or context fails, it undoes the earlier steps, fills error and returns null.
 * Whether the surface ended up offscreen is settled there and kept in visible_, which
 * setFullscreen(), drawableSize() and swap() consult. Each window holds one reference to SDL's
 * video subsystem, given back by the destructor.
 */
#include "platform/render/gl_window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace cl {

namespace {

bool initVideo(bool wantOffscreen, std::string& error) {
  // Video that is already running keeps the driver it has, whatever wantOffscreen says.
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_InitSubSystem(SDL_INIT_VIDEO);  // one more reference for this window
    return true;
  }
  // SDL picks its driver while video starts, so the hint has to come first.
  if (wantOffscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  // This text stays in error even when the second try succeeds, so callers must judge by the
  // result and not by an empty error.
  error = SDL_GetError();
  if (wantOffscreen) return false;
  // No display: try once more without one.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  error += std::string("; offscreen: ") + SDL_GetError();
  return false;
}

}  // namespace

std::unique_ptr<GlWindow> GlWindow::open(const Config& config, std::string& error) {
  const char* env = std::getenv("SDL_VIDEODRIVER");
  bool offscreen = !config.visible || (env && std::string(env) == "offscreen");
  if (!initVideo(offscreen, error)) return nullptr;
  const char* driver = SDL_GetCurrentVideoDriver();
  // The retry in initVideo() may have ended on the offscreen driver although a visible window was
  // asked for.
  offscreen = offscreen || (driver && std::string(driver) == "offscreen");

  // Set before the window is created, since SDL uses these to choose its pixel format.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // we draw into our own framebuffer

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (offscreen)
    flags |= SDL_WINDOW_HIDDEN;
  else
    flags |= SDL_WINDOW_RESIZABLE;
  if (config.fullscreen && !offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* w = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
  if (!w) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // A 32 by 32 icon needs exactly 4096 bytes; a buffer of another length is skipped without an
  // error.
  if (!config.iconRgba.empty() &&
      config.iconRgba.size() == static_cast<std::size_t>(config.iconWidth) * config.iconHeight * 4) {
    // Bytes in memory order R, G, B, A whatever the machine's endianness.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(config.iconRgba.data()), config.iconWidth, config.iconHeight,
        32, config.iconWidth * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon) {
      SDL_SetWindowIcon(w, icon);  // SDL keeps its own copy
      SDL_FreeSurface(icon);
    }
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (!ctx) {
    error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<GlWindow> win(new GlWindow());
  win->window_ = w;
  win->context_ = ctx;
  win->visible_ = !offscreen;
  win->fullscreen_ = config.fullscreen && !offscreen;
  win->width_ = config.width;
  win->height_ = config.height;
  // The swap interval belongs to the current context, which SDL_GL_CreateContext() has just made
  // this one. If both tries are refused, swapInterval_ stays 0 and vsyncActive() reports false.
  if (config.vsync && !offscreen) {
    // Adaptive sync where the driver offers it, plain vsync otherwise.
    if (SDL_GL_SetSwapInterval(-1) == 0)
      win->swapInterval_ = -1;
    else if (SDL_GL_SetSwapInterval(1) == 0)
      win->swapInterval_ = 1;
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  return win;
}

GlWindow::~GlWindow() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::setFullscreen(bool on) {
  if (!visible_ || on == fullscreen_) return;
  if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_),
                              on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    fullscreen_ = on;
}

void GlWindow::drawableSize(int& width, int& height) const {
  if (!visible_) {
    width = width_;
    height = height_;
    return;
  }
  // Counts pixels, which can outnumber window units on a scaled display: 1280 by 720 at twice the
  // scale gives 2560 by 1440.
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width, &height);
  if (width <= 0 || height <= 0) {
    width = width_;
    height = height_;
  }
}

void GlWindow::makeCurrent() {
  SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
}

void GlWindow::swap() {
  if (visible_) SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

// Each event overwrites the last one in e, so fn must copy what it wants to keep. SDL has one
// queue for the process, so events of other windows arrive here too.
void GlWindow::pump(const std::function<void(const void*)>& fn) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) fn(&e);
}

void GlWindow::setScreenSaverEnabled(bool enabled) {
  if (enabled)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

bool GlWindow::setClipboardText(const std::string& text) {
  return SDL_SetClipboardText(text.c_str()) == 0;
}

std::uint32_t GlWindow::windowId() const {
  return SDL_GetWindowID(static_cast<SDL_Window*>(window_));
}

}  // namespace cl
