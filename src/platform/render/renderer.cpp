#include "platform/render/renderer.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl_window.h"
#include "platform/render/gpu_cache.h"
#include "platform/render/image_io.h"
#include "platform/render/scene_pass.h"
#include "platform/render/ui_painter.h"
#include "platform/ui/ui_system.h"

namespace cl {

struct Renderer::Gpu {
  explicit Gpu(Engine& engine) : painter(engine) {}
  ~Gpu() {
    if (window) window->makeCurrent();
    GpuCache::destroyTarget(screen);
  }
  // Declared first so that it goes last: everything below needs its context.
  std::unique_ptr<GlWindow> window;
  std::unique_ptr<GpuCache> cache;
  ScenePass scene;
  UiPainter painter;
  GpuCache::Target screen;
  bool drewOnce = false;
};

namespace {
double wallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Renderer::Renderer(Engine& engine, RenderOptions options)
    : engine_(engine), options_(std::move(options)) {
  options_.width = std::max(options_.width, 1);
  options_.height = std::max(options_.height, 1);
  width_ = options_.width;
  height_ = options_.height;
  if (options_.mode != RenderMode::Headless) ensureContext();
}

Renderer::~Renderer() = default;

bool Renderer::hasContext() const {
  return gpu_ && gpu_->window;
}

bool Renderer::ensureContext() {
  if (gpu_) return true;
  if (contextFailed_) return false;
  GlWindow::Config config;
  config.visible = options_.mode == RenderMode::Windowed;
  config.width = options_.width;
  config.height = options_.height;
  config.fullscreen = options_.fullscreen;
  config.vsync = options_.vsync;
  config.title = options_.title;
  std::string error;
  if (config.visible && !options_.icon.empty()) {
    if (auto icon = readImageFile(options_.icon, error)) {
      config.iconWidth = icon->width();
      config.iconHeight = icon->height();
      // The texture's rows run from the bottom; a window icon's from the top.
      const std::size_t row = static_cast<std::size_t>(icon->width()) * 4;
      const auto& px = icon->pixels();
      for (int y = icon->height() - 1; y >= 0; --y)
        config.iconRgba.insert(config.iconRgba.end(), px.begin() + static_cast<long>(y * row),
                               px.begin() + static_cast<long>((y + 1) * row));
    } else {
      engine_.log().error("Renderer: window icon: " + error);
    }
    error.clear();
  }
  auto window = GlWindow::open(config, error);
  if (!window) {
    contextFailed_ = true;
    contextError_ = error;
    engine_.log().error("Renderer: " + error);
    return false;
  }
  auto gpu = std::make_unique<Gpu>(engine_);
  gpu->window = std::move(window);
  gpu->cache = std::make_unique<GpuCache>();
  if (!gpu->scene.init(error) || !gpu->painter.init(error)) {
    contextFailed_ = true;
    contextError_ = error;
    engine_.log().error("Renderer: " + error);
    return false;
  }
  gpu_ = std::move(gpu);
  // SDL turns the screen saver off with its video; it stays on unless the game asked.
  gpu_->window->setScreenSaverEnabled(screenSaverEnabled_);
  return true;
}

void Renderer::setScreenSaverEnabled(bool enabled) {
  screenSaverEnabled_ = enabled;
  if (gpu_ && gpu_->window) gpu_->window->setScreenSaverEnabled(enabled);
}

bool Renderer::setClipboardText(const std::string& text) {
  return gpu_ && gpu_->window && gpu_->window->setClipboardText(text);
}

bool Renderer::fullscreen() const {
  return gpu_ && gpu_->window->fullscreen();
}

void Renderer::setFullscreen(bool on) {
  options_.fullscreen = on;
  if (gpu_) gpu_->window->setFullscreen(on);
}

bool Renderer::vsyncActive() const {
  return gpu_ && gpu_->window->vsyncActive();
}

Vec3 Renderer::ambientColor() const {
  return ambient_;
}
void Renderer::setAmbientColor(Vec3 c) {
  ambient_ = c;
}

void Renderer::requestScreenshot(std::filesystem::path path) {
  pendingShots_.push_back(std::move(path));
}

// ---- events ------------------------------------------------------------------------------------

void Renderer::handleWindowEvent(const void* p) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(p);
  switch (e.type) {
    case SDL_QUIT:
      engine_.quit();
      break;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) setFullscreen(!fullscreen());
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          engine_.notifyFocus(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          engine_.notifyFocus(true);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          if (!minimised_) engine_.notifyPause(true);
          minimised_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          if (minimised_) engine_.notifyPause(false);
          minimised_ = false;
          break;
        case SDL_WINDOWEVENT_CLOSE:
          engine_.quit();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void Renderer::onInput() {
  if (gpu_ && gpu_->window->visible()) {
    gpu_->window->pump([this](const void* e) {
      handleWindowEvent(e);
      if (sink_) sink_(e);
    });
    int w = 0, h = 0;
    gpu_->window->drawableSize(w, h);
    width_ = std::max(w, 1);
    height_ = std::max(h, 1);
  }
  // The canvases lay out for the size this frame is drawn at.
  if (UiSystem* ui = engine_.subsystem<UiSystem>()) ui->setScreenSize(width_, height_);
}

// ---- drawing -----------------------------------------------------------------------------------

void Renderer::onRender() {
  gui_.beginFrame(width_, height_);
  // A minimised window draws nothing; a screenshot asked for meanwhile waits for its return.
  drawing_ = (options_.mode != RenderMode::Headless || !pendingShots_.empty()) && !minimised_;
  if (!drawing_) return;
  if (!ensureContext()) {
    drawing_ = false;
    for (auto& path : pendingShots_) {
      ScreenshotResult r{path, false, "no OpenGL context: " + contextError_, engine_.frameCount()};
      engine_.log().error("Screenshot " + path.string() + ": " + r.error);
      shots_.push_back(r);
      if (listener_) listener_(r);
    }
    pendingShots_.clear();
    return;
  }
  Gpu& g = *gpu_;
  g.window->makeCurrent();
  if (g.screen.width != width_ || g.screen.height != height_) {
    GpuCache::destroyTarget(g.screen);
    g.screen = GpuCache::makeTarget(width_, height_, false);
  }
  stats_ = {};
  g.scene.ambient = ambient_;

  // Cameras by depth; those drawing into textures first, so screen cameras and the UI can show
  // this frame's pictures.
  std::vector<Camera*> cams;
  for (Camera* c : world_.cameras())
    if (c->isActiveAndEnabled()) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  auto viewport = [](const Camera& c, int w, int h, int out[4]) {
    float x0 = std::clamp(c.rect.x, 0.0f, 1.0f), y0 = std::clamp(c.rect.y, 0.0f, 1.0f);
    float x1 = std::clamp(c.rect.x + c.rect.z, 0.0f, 1.0f),
          y1 = std::clamp(c.rect.y + c.rect.w, 0.0f, 1.0f);
    out[0] = static_cast<int>(std::lround(x0 * w));
    out[1] = static_cast<int>(std::lround(y0 * h));
    out[2] = std::max(static_cast<int>(std::lround(x1 * w)) - out[0], 0);
    out[3] = std::max(static_cast<int>(std::lround(y1 * h)) - out[1], 0);
  };
  for (Camera* c : cams) {
    if (!c->targetTexture) continue;
    const GpuCache::Target* t = g.cache->renderTarget(*c->targetTexture);
    if (!t) continue;
    int vp[4];
    viewport(*c, t->width, t->height, vp);
    if (vp[2] == 0 || vp[3] == 0) continue;
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    g.scene.draw(*c, world_, *g.cache, vp[0], vp[1], vp[2], vp[3], stats_);
    c->targetTexture->lastDrawnFrame = engine_.frameCount();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, g.screen.fbo);
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (Camera* c : cams) {
    if (c->targetTexture) continue;
    int vp[4];
    viewport(*c, width_, height_, vp);
    if (vp[2] == 0 || vp[3] == 0) continue;
    glBindFramebuffer(GL_FRAMEBUFFER, g.screen.fbo);
    g.scene.draw(*c, world_, *g.cache, vp[0], vp[1], vp[2], vp[3], stats_);
  }
  glDisable(GL_SCISSOR_TEST);
}

void Renderer::onPresent() {
  if (!drawing_ || !gpu_) return;
  Gpu& g = *gpu_;
  glBindFramebuffer(GL_FRAMEBUFFER, g.screen.fbo);
  g.painter.begin(width_, height_);
  g.painter.drawCanvases(*g.cache);
  g.painter.drawGui(gui_, *g.cache);
  g.painter.drawOverlays(*g.cache);
  stats_.uiQuads = g.painter.end();
  g.drewOnce = true;
  ++framesDrawn_;

  writeScreenshots();

  if (g.window->visible()) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.screen.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    g.window->swap();
    if (!g.window->vsyncActive() && options_.frameCap > 0) {
      // Without vsync, wait out the rest of the frame so that a menu does not spin a core.
      double frame = 1.0 / options_.frameCap, now = wallSeconds();
      if (lastPresent_ > 0 && now - lastPresent_ < frame)
        std::this_thread::sleep_for(std::chrono::duration<double>(frame - (now - lastPresent_)));
      lastPresent_ = wallSeconds();
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (framesDrawn_ % 120 == 0) g.cache->sweep();
}

bool Renderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (!gpu_ || !gpu_->drewOnce) return false;
  Gpu& g = *gpu_;
  g.window->makeCurrent();
  width = g.screen.width;
  height = g.screen.height;
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, g.screen.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  rgba.resize(bottomUp.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(&bottomUp[static_cast<std::size_t>(height - 1 - y) * row], row,
                &rgba[static_cast<std::size_t>(y) * row]);
  // The frame is shown opaque whatever alpha the blending left.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

Vec4 Renderer::pixel(int x, int y) {
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  if (!readPixels(px, w, h) || x < 0 || y < 0 || x >= w || y >= h) return Vec4(0, 0, 0, 1);
  const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
  return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Renderer::writeScreenshots() {
  if (pendingShots_.empty()) return;
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  bool have = readPixels(px, w, h);
  auto paths = std::move(pendingShots_);
  pendingShots_.clear();
  for (auto& path : paths) {
    ScreenshotResult r;
    r.path = path;
    r.frame = engine_.frameCount();
    std::string error;
    if (!have)
      error = "nothing was drawn";
    else if (writePngFile(path, w, h, px, error))
      r.ok = true;
    if (r.ok) {
      engine_.log().plain("Screenshot written: " + path.string());
    } else {
      r.error = error;
      engine_.log().error("Screenshot " + path.string() + ": " + error);
    }
    shots_.push_back(r);
    if (listener_) listener_(r);
  }
}

void Renderer::finish() {
  if (!gpu_) return;
  gpu_->window->makeCurrent();
  glFinish();
}

void Renderer::onQuit() {
  // GL objects go while the context still exists.
  gpu_.reset();
}

}  // namespace cl
