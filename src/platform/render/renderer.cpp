#include "platform/render/renderer.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <thread>
#include <unordered_set>

#include "platform/engine/digest.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl_window.h"
#include "platform/render/gpu_cache.h"
#include "platform/render/image_io.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/scene_pass.h"
#include "platform/render/terrain.h"
#include "platform/render/ui_painter.h"
#include "platform/ui/ui_system.h"

namespace cl {

namespace {

// Frames the GPU may have queued: the one being drawn and the one before it.
constexpr std::size_t kFramesInFlight = 2;
// A swap that blocks at least this long (its median over recent frames) waits for the display.
constexpr double kSwapWaits = 0.001;

double wallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

struct Renderer::Gpu {
  explicit Gpu(Engine& engine) : painter(engine) {}
  ~Gpu() {
    if (window) window->makeCurrent();
    for (GLsync f : fences) glDeleteSync(f);
    GpuCache::destroyTarget(screen);
    GpuCache::destroyTarget(view);
  }
  // Waits until at most `left` frames are still being drawn.
  void retireFrames(std::size_t left) {
    while (fences.size() > left) {
      // A lost context or a driver fault must not hang the game: a frame counts as done after
      // a second either way.
      glClientWaitSync(fences.front(), GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
      glDeleteSync(fences.front());
      fences.pop_front();
    }
  }
  // Declared first so that it goes last: everything below needs its context.
  std::unique_ptr<GlWindow> window;
  std::unique_ptr<GpuCache> cache;
  ScenePass scene;
  UiPainter painter;
  GpuCache::Target screen;  // the frame at the window's size
  GpuCache::Target view;    // the 3D view when it is drawn at a smaller scale
  std::deque<GLsync> fences;
  bool drewOnce = false;
  bool stretchWarm = false;  // the driver has stretched a view once
};

Renderer::Renderer(Engine& engine, RenderOptions options)
    : engine_(engine), options_(std::move(options)) {
  options_.width = std::max(options_.width, 1);
  options_.height = std::max(options_.height, 1);
  width_ = options_.width;
  height_ = options_.height;
  scaler_.choose(options_.renderScale);
  if (options_.frameCap > 0) scaler_.setBudget(1.0 / options_.frameCap);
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
  // Kept in the options as well, so a context opened later starts in the chosen mode.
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

void Renderer::setRenderScale(float scale) {
  options_.renderScale = scale;
  scaler_.choose(scale);
}

float Renderer::renderScale() const {
  return scaler_.scale();
}

bool Renderer::renderScaleAutomatic() const {
  return scaler_.automatic();
}

void Renderer::pace() {
  const double now = wallSeconds();
  // A swap that waits for the display paces the frames already; waiting here as well would
  // make frames miss its refresh.
  // Only a frame that was swapped was paced by it (a menu at rest is not drawn).
  std::vector<double> swaps = swapWaits_;
  const bool swapPaces = swapped_ && !swaps.empty() && [&] {
    std::nth_element(swaps.begin(), swaps.begin() + swaps.size() / 2, swaps.end());
    return swaps[swaps.size() / 2] >= kSwapWaits;
  }();
  // Time spent waiting for the display is not time the frame needed.
  if (swapPaces) slept_ += swapWaits_.back();
  if (swapPaces || options_.frameCap <= 0) {
    nextFrame_ = now;
    return;
  }
  nextFrame_ += 1.0 / options_.frameCap;
  if (nextFrame_ <= now) {
    nextFrame_ = now;  // late: the next frame starts at once, without catching up
    return;
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(nextFrame_ - now));
  slept_ += wallSeconds() - now;
}

bool Renderer::requestScreenshot(std::filesystem::path path, std::string* error) {
  std::string why;
  if (!checkPngTarget(path, why)) {
    if (error) *error = why;
    reportScreenshot({std::move(path), false, std::move(why), engine_.frameCount()});
    return false;
  }
  pendingShots_.push_back(std::move(path));
  return true;
}

void Renderer::cancelScreenshots(const std::string& why) {
  auto paths = std::move(pendingShots_);
  pendingShots_.clear();
  for (auto& path : paths) reportScreenshot({std::move(path), false, why, engine_.frameCount()});
}

void Renderer::reportScreenshot(ScreenshotResult result) {
  if (result.ok)
    engine_.log().plain("Screenshot written: " + result.path.string());
  else
    engine_.log().error("Screenshot " + result.path.string() + ": " + result.error);
  shots_.push_back(result);
  if (listener_) listener_(shots_.back());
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
          exposed_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
          exposed_ = true;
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
  // The busy time of the last drawn frame (its start to this one's, less the pacing) steers
  // the automatic render scale; a manual clock's frames say nothing of the machine.
  const double now = wallSeconds();
  if (drawing_ && frameStart_ > 0.0 && !engine_.manualClock())
    scaler_.frameTook(now - frameStart_ - slept_);
  frameStart_ = now;
  slept_ = 0.0;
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

std::uint64_t Renderer::viewDigest() const {
  Digest d;
  d.add(width_), d.add(height_), d.add(scaler_.scale()), d.add(ambient_);
  for (const Camera* c : world_.cameras()) {
    d.add(c), d.add(c->isActiveAndEnabled()), d.add(c->transform().changeCount());
    d.add(c->fieldOfView), d.add(c->nearClipPlane), d.add(c->farClipPlane), d.add(c->depth);
    d.add(c->clearFlags), d.add(c->backgroundColor), d.add(c->orthographic);
    d.add(c->orthographicSize), d.add(c->rect), d.add(c->cullingMask),
        d.add(c->targetTexture.get());
  }
  return d.value();
}

std::uint64_t Renderer::worldDigest() const {
  Digest d;
  std::vector<const Material*> materials;
  for (const MeshRenderer* r : world_.renderers()) {
    d.add(r), d.add(r->transform().changeCount()), d.add(r->object().layer());
    d.add(r->mesh.get());
    if (const Mesh* m = r->mesh.get()) d.add(m->version());
    d.add(r->sharedMaterial.get());
    if (const Material* m = r->sharedMaterial.get()) materials.push_back(m);
  }
  std::sort(materials.begin(), materials.end());
  materials.erase(std::unique(materials.begin(), materials.end()), materials.end());
  for (const Material* m : materials) {
    d.add(m->version()), d.add(m->shading), d.add(m->blend), d.add(m->renderQueue);
    for (const char* slot : {Material::kMainTex, Material::kDetailTex})
      if (const Texture* t = m->getTexture(slot)) d.add(t), d.add(t->version());
  }
  for (const Light* l : world_.lights()) {
    d.add(l), d.add(l->isActiveAndEnabled()), d.add(l->transform().changeCount()), d.add(l->type);
    d.add(l->color), d.add(l->intensity), d.add(l->range), d.add(l->spotAngle);
  }
  for (Terrain* t : world_.terrains())
    d.add(t), d.add(t->transform().changeCount()), d.add(t->terrainData().version());
  return d.value();
}

bool Renderer::atRest() {
  // The cameras first: a game with a moving one is told apart at once, for the cost of a few.
  const double now = wallSeconds();
  const std::uint64_t view = viewDigest();
  if (view != rest_.view || exposed_) {
    rest_ = {false, view, 0, 0, now};
    return false;
  }
  const std::uint64_t ui = gpu_->painter.canvasesDigest(), world = worldDigest();
  // Drawn once a second all the same: what the digests miss does not stay on screen longer.
  const bool same =
      rest_.known && ui == rest_.ui && world == rest_.world && now - rest_.drawnAt < 1.0;
  if (!same) rest_ = {true, view, ui, world, now};
  return same;
}

void Renderer::onRender() {
  swapped_ = false;
  // Immediate-mode drawing comes after this step: a frame that had some may have more.
  const bool hadGui = !gui_.commands().empty();
  gui_.beginFrame(width_, height_);
  // A minimised window draws nothing; a screenshot asked for meanwhile waits for its return.
  drawing_ = (options_.mode != RenderMode::Headless || !pendingShots_.empty()) && !minimised_;
  if (!drawing_) return;
  if (!ensureContext()) {
    drawing_ = false;
    cancelScreenshots("no OpenGL context: " + contextError_);
    return;
  }
  Gpu& g = *gpu_;
  g.window->makeCurrent();
  // A menu at rest is not drawn again: its last frame is still on screen. Only on a real clock:
  // tests, the console and screenshots draw every frame they run.
  if (!engine_.manualClock() && pendingShots_.empty() && !hadGui && g.drewOnce && atRest()) {
    drawing_ = false;
    return;
  }
  exposed_ = false;
  if (g.screen.width != width_ || g.screen.height != height_) {
    GpuCache::destroyTarget(g.screen);
    g.screen = GpuCache::makeTarget(width_, height_, false);
  }
  stats_ = {};
  g.scene.ambient = ambient_;
  if (!staticsBuilt_) world_.statics().build(engine_);
  staticsBuilt_ = true;
  world_.statics().validate();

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
    const std::uint64_t frame = engine_.frameCount();
    if (c->frameInterval > 1 && c->targetTexture->lastDrawnFrame != 0 &&
        frame - c->targetTexture->lastDrawnFrame < static_cast<std::uint64_t>(c->frameInterval))
      continue;
    const GpuCache::Target* t = g.cache->renderTarget(*c->targetTexture);
    if (!t) continue;
    int vp[4];
    viewport(*c, t->width, t->height, vp);
    if (vp[2] == 0 || vp[3] == 0) continue;
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    g.scene.draw(*c, world_, *g.cache, vp[0], vp[1], vp[2], vp[3], stats_);
    c->targetTexture->lastDrawnFrame = engine_.frameCount();
  }
  // The 3D view at the render scale, stretched over the frame afterwards; the UI is drawn
  // over it at the window's own resolution.
  const float scale = scaler_.scale();
  const int viewW = std::max(1, static_cast<int>(std::lround(width_ * scale)));
  const int viewH = std::max(1, static_cast<int>(std::lround(height_ * scale)));
  const bool scaled = viewW != width_ || viewH != height_;
  if (!scaled) {
    GpuCache::destroyTarget(g.view);
  } else if (g.view.width != viewW || g.view.height != viewH) {
    GpuCache::destroyTarget(g.view);
    g.view = GpuCache::makeTarget(viewW, viewH, false);
  }
  stats_.renderScale = scale;
  const GpuCache::Target& target = scaled ? g.view : g.screen;
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glViewport(0, 0, target.width, target.height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (Camera* c : cams) {
    if (c->targetTexture) continue;
    int vp[4];
    viewport(*c, target.width, target.height, vp);
    if (vp[2] == 0 || vp[3] == 0) continue;
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    g.scene.draw(*c, world_, *g.cache, vp[0], vp[1], vp[2], vp[3], stats_);
  }
  glDisable(GL_SCISSOR_TEST);
  if (scaled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.view.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.screen.fbo);
    glBlitFramebuffer(0, 0, viewW, viewH, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  if (std::string error = g.scene.takeError(); !error.empty())
    engine_.log().error("Renderer: " + error);
}

void Renderer::onSceneLoaded() {
  // A new scene may be lighter or heavier to draw than the last.
  scaler_.restart();
  staticsBuilt_ = false;  // merged when the scene is first drawn
  // Only where frames are drawn: a headless run opens its context for a screenshot alone.
  if (gpu_) warmUp();
}

void Renderer::warmUp() {
  ScenePass::WarmUpSet set;
  std::unordered_set<const Material*> seen;
  for (MeshRenderer* r : engine_.findObjectsOfType<MeshRenderer>(true))
    if (const Material* m = r->sharedMaterial.get(); m && seen.insert(m).second)
      set.materials.push_back(r->sharedMaterial.shared());
  for (Terrain* t : engine_.findObjectsOfType<Terrain>(true)) set.terrains.emplace_back(t);
  int directional = 0, local = 0;
  for (Light* l : engine_.findObjectsOfType<Light>(true))
    ++(l->type == LightType::Directional ? directional : local);
  set.sun = directional > 0;
  set.localLights = local + std::max(directional - 1, 0);
  Gpu& g = *gpu_;
  g.window->makeCurrent();
  g.scene.prepare(std::move(set));
  g.painter.prepareTexts();
  // The driver translates a program for each state it is drawn with at its first draw, which
  // would hold up the scene's first frames; here the loading screen still stands.
  while (g.scene.warmUpSome(*g.cache, 1.0)) {
  }
  // The stretch of a scaled 3D view is a program of the driver's own, one per kind of source
  // size: views are rarely a power of two wide or high, and neither is this one.
  if (!g.stretchWarm && (scaler_.automatic() || scaler_.scale() < 1.0f)) {
    GpuCache::Target from = GpuCache::makeTarget(3, 3, false),
                     to = GpuCache::makeTarget(5, 5, false);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.fbo);
    glBlitFramebuffer(0, 0, 3, 3, 0, 0, 5, 5, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GpuCache::destroyTarget(from);
    GpuCache::destroyTarget(to);
    g.stretchWarm = true;
  }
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
    const double before = wallSeconds();
    g.window->swap();
    swapped_ = true;
    swapWaits_.push_back(wallSeconds() - before);
    if (swapWaits_.size() > 15) swapWaits_.erase(swapWaits_.begin());
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Nothing swaps an offscreen frame, so without this the driver would queue frames without
  // end (and memory with them).
  g.fences.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
  g.retireFrames(kFramesInFlight - 1);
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
  // Reads back the whole frame for a single pixel, so use readPixels when many are needed. Here y
  // counts from the top, and a position outside the frame or a missing frame gives opaque black.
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
    ScreenshotResult r{path, false, {}, engine_.frameCount()};
    if (!have)
      r.error = "nothing was drawn";
    else
      r.ok = writePngFile(path, w, h, px, r.error);
    reportScreenshot(std::move(r));
  }
}

void Renderer::finish() {
  if (!gpu_) return;
  gpu_->window->makeCurrent();
  // Blocks until the GPU has completed all commands issued so far.
  glFinish();
}

void Renderer::onQuit() {
  // GL objects go while the context still exists.
  gpu_.reset();
}

}  // namespace cl
