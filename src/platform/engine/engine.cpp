/*
 * Owns the scene objects and subsystems and drives them through a fixed sequence of steps per
 * frame. createObject stores an object and hangs it in a tree, registerComponent puts behaviours
 * on the handler lists, and frame() walks those lists. destroy() and loadScene() only queue their
 * work, which frame() carries out at its end. The lists hold raw pointers, so destroyed objects
 * and components are kept in graveyards until compactLists has dropped those pointers.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>
#include <thread>

#include "platform/engine/class_values.h"
#include "platform/engine/scene_loader.h"

namespace cl {

// Shared by the main thread and the parsing worker. The mutex guards ready, doc and error until
// the worker has been joined.
struct Engine::AsyncParse {
  std::mutex mutex;
  bool ready = false;
  std::shared_ptr<const Json> doc;
  std::string error;
  std::thread worker;
  // A std::thread that is still joinable when destroyed ends the program, hence the join.
  ~AsyncParse() {
    if (worker.joinable()) worker.join();
  }
};

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      clock_(config_.clock ? config_.clock : std::make_shared<RealClock>()),
      assets_(config_.assetRoot),
      routines_([this](const std::string& e) { log_.error(e); }),
      loader_(std::make_unique<SceneLoader>(*this)) {
  ClassValues::resetAll();
  log_.setEcho(config_.echoLog);
  // The first frame measures its time from here, not from the clock's zero.
  lastClock_ = clock_->now();
  active_.name = "";
  persistent_.name = "DontDestroyOnLoad";
  persistent_.persistent = true;
}

Engine::~Engine() {
  shutdown();
}

// Runs once, whether called directly or by the destructor. Objects go before the subsystems, so
// that onDisable and onDestroy handlers can still use a subsystem.
void Engine::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  eachSubsystem([&](Subsystem& s) { s.onQuit(); });
  // A copy, because destroyNow takes each root out of the list being walked.
  auto roots = active_.roots;
  for (SceneObject* r : roots) destroyNow(*r);
  roots = persistent_.roots;
  for (SceneObject* r : roots) destroyNow(*r);
  compactLists();
  objects_.clear();
  if (asyncParse_ && asyncParse_->worker.joinable()) asyncParse_->worker.join();
  subsystemIndex_.clear();
  subsystems_.clear();
}

// Keeps the list sorted by slot. upper_bound puts a newcomer behind those of equal slot, so they
// run in the order they were added: a 2 added to 1, 2, 3 lands between 2 and 3.
void Engine::insertSubsystem(std::unique_ptr<Subsystem> s) {
  const SubsystemSlot slot = s->slot();
  auto after = std::upper_bound(subsystems_.begin(), subsystems_.end(), slot,
                                [](SubsystemSlot a, const auto& b) { return a < b->slot(); });
  subsystems_.insert(after, std::move(s));
}

// Subsystems may be added while they are being called (a lazily installed service): the walk
// goes over the list as it was when it began, and a newcomer takes its turn from the next one.
template <class F>
void Engine::eachSubsystem(F&& f) {
  // Plain pointers stay valid if the list grows during the walk, since only the unique_ptrs move.
  std::vector<Subsystem*> walk;
  walk.reserve(subsystems_.size());
  for (const auto& s : subsystems_) walk.push_back(s.get());
  for (Subsystem* s : walk) f(*s);
}

// ---- objects ------------------------------------------------------------------------------

SceneObject* Engine::createObject(std::string name, SceneObject* parent) {
  auto object = std::make_shared<SceneObject>(*this, std::move(name));
  SceneObject* o = object.get();
  // Its position in objects_, kept up to date by destroyNow; isLive depends on it.
  o->storeIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  // While the loader is building, the object starts as not live; createBehaviours sets the flag
  // later.
  o->live_ = !loader_->building();
  if (parent) {
    o->transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&o->transform_);
    o->scene_ = parent->scene_;
    o->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    addRoot(*o, &active_);
  }
  return o;
}

void Engine::addRoot(SceneObject& object, Scene* scene) {
  scene->roots.push_back(&object);
  object.setSceneRecursive(scene);
}

void Engine::removeRoot(SceneObject& object) {
  if (!object.scene_) return;
  auto& roots = object.scene_->roots;
  auto it = std::find(roots.begin(), roots.end(), &object);
  if (it != roots.end()) roots.erase(it);
}

// A destroyed object keeps its old index, but that slot now holds another object or lies past the
// end. The pointer is read here, so the object's memory must still exist: call this before
// compactLists empties the graveyard.
bool Engine::isLive(const SceneObject* o) const {
  return o->storeIndex_ < objects_.size() && objects_[o->storeIndex_].get() == o;
}

// Marks and queues the object; repeated requests do nothing. Until runDeferredDestroys the object
// can still be found and its handlers still run.
void Engine::destroy(SceneObject* object) {
  if (!object || object->destroyRequested_) return;
  object->destroyRequested_ = true;
  pendingDestroy_.push_back(object);
}

void Engine::destroy(Component* component) {
  if (!component || component->destroyRequested_) return;
  component->destroyRequested_ = true;
  pendingComponentDestroy_.push_back(component);
}

// Moves the whole tree, even when called on a child. The root must leave its old list first,
// because addRoot overwrites the scene that removeRoot looks in.
void Engine::markPersistent(SceneObject* object) {
  if (!object) return;
  SceneObject* root = &object->transform().root()->object();
  if (root->persistent()) return;
  removeRoot(*root);
  addRoot(*root, &persistent_);
}

namespace {
// Parent before children. The index and the size read afresh on each pass let fn add children
// without breaking the loop.
void visit(SceneObject& o, const std::function<void(SceneObject&)>& fn) {
  fn(o);
  auto& children = o.transform().children();
  for (std::size_t i = 0; i < children.size(); ++i) visit(children[i]->object(), fn);
}
}  // namespace

void Engine::forEachObject(const std::function<void(SceneObject&)>& fn) const {
  for (std::size_t i = 0; i < active_.roots.size(); ++i) visit(*active_.roots[i], fn);
  for (std::size_t i = 0; i < persistent_.roots.size(); ++i) visit(*persistent_.roots[i], fn);
}

std::vector<SceneObject*> Engine::roots() const {
  std::vector<SceneObject*> r = active_.roots;
  r.insert(r.end(), persistent_.roots.begin(), persistent_.roots.end());
  return r;
}

// For "/Car/Wheel/Tyre" the root name is "Car" and the rest "Wheel/Tyre". If one root lacks the
// rest, the next root of that name is tried, the active scene's before the persistent ones. Unlike
// the searches by name and tag, this one also finds inactive objects.
SceneObject* Engine::find(std::string_view path) const {
  if (path.empty() || path[0] != '/') return nullptr;
  path.remove_prefix(1);
  auto slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (const Scene* scene : {&active_, &persistent_})
    for (SceneObject* r : scene->roots) {
      if (r->name() != rootName) continue;
      if (rest.empty()) return r;
      if (Transform* t = r->transform().find(rest)) return &t->object();
    }
  return nullptr;
}

// Gives the first match in tree order. The walk cannot be stopped early, so the remaining objects
// are still visited after a match.
SceneObject* Engine::findByName(std::string_view name) const {
  SceneObject* found = nullptr;
  forEachObject([&](SceneObject& o) {
    if (!found && o.activeInHierarchy() && o.name() == name) found = &o;
  });
  return found;
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
  SceneObject* found = nullptr;
  forEachObject([&](SceneObject& o) {
    if (!found && o.activeInHierarchy() && o.tag() == tag) found = &o;
  });
  return found;
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  forEachObject([&](SceneObject& o) {
    if (o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
  });
  return out;
}

// ---- component lifecycle ------------------------------------------------------------------

void Engine::registerComponent(Component& c) {
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!b) return;
  b->handlers_ = c.type().handlers;
  if (b->handlers_ & kHandlesUpdate) update_.push_back(b);
  if (b->handlers_ & kHandlesLateUpdate) lateUpdate_.push_back(b);
  if (b->handlers_ & kHandlesPhysicsStep) physics_.push_back(b);
  if (b->handlers_ & kHandlesGui) gui_.push_back(b);
}

// Creates behaviours from the parent down. An inactive object is marked live but its behaviours
// stay uncreated; its children are visited all the same.
void Engine::createBehaviours(SceneObject& root) {
  root.live_ = true;
  if (root.activeInHierarchy_) {
    // Handlers may add or remove components, so the loop runs over a copy whose shared pointers
    // also keep each component alive.
    auto snapshot = root.components_;
    for (auto& c : snapshot)
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->created_ && !b->dead_) {
        if (!root.activeInHierarchy_) break;  // an earlier onCreate deactivated it
        // Set before the call, so that a nested createBehaviours does not run onCreate twice.
        b->created_ = true;
        b->onCreate();
        b->refreshEnabledState();
      }
  }
  auto children = root.transform_.children();
  for (Transform* t : children) createBehaviours(t->object());
}

// The flag changes before the handlers run, so isActiveAndEnabled() is already true in onEnable
// and already false in onDisable. onStart is queued on enabling only until it has run once.
void Engine::announceEnabled(Behaviour& b, bool enabled) {
  b.announcedEnabled_ = enabled;
  if (enabled) {
    b.onEnable();
    if (!b.started_) queueStart(b);
  } else {
    routines_.stopAll(b);
    b.onDisable();
  }
}

void Engine::queueStart(Behaviour& b) {
  if (b.startQueued_ || b.started_) return;
  b.startQueued_ = true;
  pendingStart_.push_back(&b);
}

// Components hear onDisable and onDestroy while the object is still in its tree; it is detached
// afterwards.
void Engine::destroyNow(SceneObject& object) {
  // Children first, so that nothing below a destroyed object outlives it.
  auto children = object.transform_.children();
  for (Transform* t : children) destroyNow(t->object());
  for (auto& c : object.components_) destroyComponentNow(*c);
  Transform* parent = object.transform_.parent();
  if (parent) {
    object.transform_.detachFromParent();
  } else {
    removeRoot(object);
  }
  object.destroyRequested_ = true;
  std::size_t i = object.storeIndex_;
  // Fills the gap with the last object, so removal takes constant time. Destroying index 1 of 5
  // moves the object at 4 into slot 1, sets its storeIndex_ to 1 and leaves 4 entries. An object
  // no longer in its slot is passed over.
  if (i < objects_.size() && objects_[i].get() == &object) {
    std::shared_ptr<SceneObject> keep = std::move(objects_[i]);
    if (i + 1 != objects_.size()) {
      objects_[i] = std::move(objects_.back());
      objects_[i]->storeIndex_ = i;
    }
    objects_.pop_back();
    graveyard_.push_back(std::move(keep));  // freed once the lists no longer point at it
  }
  listsDirty_ = true;
}

// dead_ lets the shutdown handlers run only once. onDisable comes before onDestroy, and onDestroy
// is called only if onCreate was. Delayed calls are cancelled after onDisable, so those it
// schedules are dropped too.
void Engine::destroyComponentNow(Component& c) {
  c.destroyRequested_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(&c); b && !b->dead_) {
    b->dead_ = true;
    if (b->announcedEnabled_) announceEnabled(*b, false);
    routines_.stopAll(*b);
    delayed_.cancel(*b);
    if (b->created_) b->onDestroy();
  }
  listsDirty_ = true;
}

// Must not run while a handler list is being walked, since erasing shifts the entries. The
// graveyard is emptied last, once no list points at its objects.
void Engine::compactLists() {
  if (!listsDirty_) return;
  auto dead = [](Behaviour* b) { return b->dead_; };
  std::erase_if(update_, dead);
  std::erase_if(lateUpdate_, dead);
  std::erase_if(physics_, dead);
  std::erase_if(gui_, dead);
  std::erase_if(pendingStart_, dead);
  graveyard_.clear();
  listsDirty_ = false;
}

// ---- the frame ----------------------------------------------------------------------------

void Engine::frame() {
  // Clock: one frame of time, cut short after a hitch.
  double now = clock_->now();
  // A clock that steps back counts as no time passed.
  double raw = std::max(0.0, now - lastClock_);
  lastClock_ = now;
  float dt = static_cast<float>(std::min(raw, static_cast<double>(Time::kMaxDeltaTime)));
  // The unscaled delta is cut short too, so after a hitch unscaledTime falls behind
  // realtimeSinceStartup, which follows the clock itself.
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += dt;
  time_.realtimeSinceStartup = now;
  ++time_.frameCount;
  routines_.setNow(time_.time, now);
  routines_.beginFrame();

  // Input.
  eachSubsystem([&](Subsystem& s) { s.onInput(); });
  // Behaviours that became active since the last frame start before they update.
  runPendingStarts();
  // Fixed physics steps of scaled time.
  runPhysicsSteps();
  // Per-frame update.
  runHandlers(update_, &Behaviour::onUpdate);
  // Routines waiting for the next frame, for seconds, or for a condition.
  routines_.resumeNextFrame();
  // Waits can be measured in scaled game time or on the real clock, so both are passed.
  routines_.resumeTimed(time_.time, now);
  routines_.resumeConditions();
  // Delayed calls that are due.
  delayed_.run(time_.time, log_);
  // Continuations that other threads handed to this one (service clients' results).
  mainThread_.drain();
  // Animation and layout.
  eachSubsystem([&](Subsystem& s) { s.onAnimate(); });
  // Late update (cameras follow what moved).
  runHandlers(lateUpdate_, &Behaviour::onLateUpdate);
  // Render, then the immediate-mode pass.
  eachSubsystem([&](Subsystem& s) { s.onRender(); });
  runHandlers(gui_, &Behaviour::onGui);
  eachSubsystem([&](Subsystem& s) { s.onPresent(); });
  // Routines waiting for the end of the frame.
  routines_.resumeEndOfFrame();
  // Deferred destroys, then a requested scene change.
  runDeferredDestroys();
  // Comes after the handlers, routines and destroys, so a queued scene change does not pull
  // objects from under a running handler.
  runSceneChange();
  eachSubsystem([&](Subsystem& s) { s.onFrameEnd(); });
}

void Engine::runHandlers(std::vector<Behaviour*>& list, void (Behaviour::*handler)()) {
  // Entries added during the pass wait for the next one; removals happen only at frame end.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i];
    // Destroyed behaviours stay listed until the frame's end but are no longer announced as
    // enabled, so they are skipped, as are those still waiting for onStart.
    if (b->announcedEnabled_ && b->started_) (b->*handler)();
  }
}

void Engine::runPendingStarts() {
  if (pendingStart_.empty()) return;
  std::vector<Behaviour*> batch;
  batch.swap(pendingStart_);
  // Starts may create further behaviours; those start in this same step.
  for (std::size_t i = 0; i < batch.size(); ++i) {
    Behaviour* b = batch[i];
    if (b->dead_ || b->started_) {
      b->startQueued_ = false;
      continue;
    }
    if (!b->announcedEnabled_) {
      b->startQueued_ = false;  // queued again when it is next enabled
      continue;
    }
    // Set before onStart, so that being disabled and enabled again inside it does not queue a
    // second start.
    b->started_ = true;
    b->startQueued_ = false;
    b->onStart();
    // If A's onStart enables a new B, B lands in pendingStart_ and is moved to the end of this
    // batch, so it starts before the first update.
    if (!pendingStart_.empty()) {
      batch.insert(batch.end(), pendingStart_.begin(), pendingStart_.end());
      pendingStart_.clear();
    }
  }
}

// Turns uneven frame times into equal steps and carries the remainder over. With a step of 0.02 s,
// a frame of 0.05 s runs two steps and leaves 0.01 s for the next. A time scale of 0 adds nothing,
// so physics stands still.
void Engine::runPhysicsSteps() {
  constexpr double fixed = Time::kFixedDeltaTime;
  physicsAccumulator_ += time_.deltaTime;
  const float frameDelta = time_.deltaTime;
  // The small tolerance accepts a sum that rounding left just short of a full step.
  while (physicsAccumulator_ + 1e-7 >= fixed) {
    physicsAccumulator_ -= fixed;
    time_.fixedTime += fixed;
    time_.inPhysicsStep = true;
    // Handlers reading deltaTime during a step get the step's length; the frame's own value is put
    // back afterwards.
    time_.deltaTime = static_cast<float>(fixed);
    runHandlers(physics_, &Behaviour::onPhysicsStep);
    eachSubsystem([&](Subsystem& s) { s.onPhysicsStep(static_cast<float>(fixed)); });
    routines_.resumePhysicsStep();
    time_.deltaTime = frameDelta;
    time_.inPhysicsStep = false;
  }
  // The tolerance can leave a remainder just below zero, which is dropped.
  if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;
}

// Repeats until both queues are empty, because an onDestroy handler may ask for further destroys.
// Each queue is swapped out first, so new requests do not disturb the loop over the old ones.
void Engine::runDeferredDestroys() {
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    std::vector<Component*> components;
    components.swap(pendingComponentDestroy_);
    for (Component* c : components) {
      if (c->object_->destroyRequested_) continue;  // goes with its object
      destroyComponentNow(*c);
      auto& list = c->object_->components_;
      std::shared_ptr<Component> keep;
      for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
          keep = std::move(*it);
          list.erase(it);
          break;
        }
      // The handler lists may still point at this component, so it is freed only after
      // compactLists below.
      componentGraveyard_.push_back(std::move(keep));
    }
    std::vector<SceneObject*> objects;
    objects.swap(pendingDestroy_);
    for (SceneObject* o : objects) {
      // Skip objects already gone with a destroyed parent.
      if (isLive(o)) destroyNow(*o);
    }
  }
  compactLists();
  componentGraveyard_.clear();
}

// dt moves only a manual clock; with another clock the frames take whatever time it reports. A
// quit request takes effect before the next frame.
void Engine::runFrames(int count, double dt) {
  ManualClock* manual = manualClock();
  for (int i = 0; i < count && !quitRequested_; ++i) {
    if (manual) manual->advance(dt);
    frame();
  }
}

// Rounds up to whole frames: 0.05 s at 0.02 s gives 2.5, so 3 frames. Taking off 1e-9 keeps a
// quotient such as 3.0000000000000004 from becoming 4.
void Engine::advance(double seconds, double dt) {
  // In double first: a count beyond an int is cut to the largest one, never wrapped.
  double frames = std::ceil(seconds / dt - 1e-9);
  runFrames(static_cast<int>(std::clamp(frames, 0.0, static_cast<double>(INT_MAX))), dt);
}

// ---- scenes -------------------------------------------------------------------------------

bool Engine::sceneExists(const std::string& name) const {
  return loader_->scenePath(name).has_value();
}

// Parses before touching the current scene, so a bad file leaves that scene running. A true result
// means only that the file parsed; the error pointer is also passed on to the build.
bool Engine::loadSceneNow(const std::string& name, std::string* error) {
  std::string err;
  auto doc = loader_->parseScene(name, err);
  if (!doc) {
    log_.error(err);
    if (error) *error = err;
    return false;
  }
  replaceScene(name, std::move(doc), error);
  return true;
}

bool Engine::loadSceneFromText(const std::string& name, const std::string& json,
                               std::string* error) {
  std::string err;
  auto doc = SceneLoader::parseText(json, name + ".json", err);
  if (!doc) {
    log_.error(err);
    if (error) *error = err;
    return false;
  }
  replaceScene(name, std::move(doc), error);
  return true;
}

// The latest request wins: it replaces an earlier name and drops a waiting asynchronous load.
void Engine::loadScene(const std::string& name) {
  pendingScene_ = name;
  pendingAsync_.reset();
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(const std::string& name) {
  auto load = std::make_shared<SceneLoad>();
  load->name = name;
  auto path = loader_->scenePath(name);
  // An unknown name fails at once, without a thread and without cancelling a load already waiting.
  if (!path) {
    load->done = load->failed = true;
    load->error = "No scene named \"" + name + "\"";
    log_.error(load->error);
    return load;
  }
  // The worker's closure also holds the old record. Joining first keeps the last release, and the
  // join in its destructor, off the worker thread itself.
  if (asyncParse_ && asyncParse_->worker.joinable()) asyncParse_->worker.join();
  asyncParse_ = std::make_shared<AsyncParse>();
  auto parse = asyncParse_;
  auto file = *path;
  // The worker uses only the shared record and its own copy of the path, not the engine. It parses
  // outside the lock, so the check at the frame's end does not wait for the parse.
  parse->worker = std::thread([parse, file] {
    std::string err;
    auto doc = SceneLoader::parseFile(file, err);
    std::lock_guard lock(parse->mutex);
    parse->doc = std::move(doc);
    parse->error = std::move(err);
    parse->ready = true;
  });
  pendingAsync_ = load;
  pendingAsyncHeld_ = false;
  pendingScene_.clear();
  return load;
}

void Engine::runSceneChange() {
  if (pendingAsync_) {
    // With this setting the frame waits for the parse, so the frame of the swap does not depend on
    // how fast the worker is.
    if (config_.waitForSceneParse && asyncParse_->worker.joinable()) asyncParse_->worker.join();
    {
      std::lock_guard lock(asyncParse_->mutex);
      pendingAsync_->parsed = asyncParse_->ready;
    }
    if (!pendingAsync_->allowActivation) {
      pendingAsyncHeld_ = true;
      return;
    }
    // A load that was never held swaps in once parsed; a released one now, parsed or not.
    if (!pendingAsync_->parsed && !pendingAsyncHeld_) return;
    // Once joined, the worker can no longer write, so doc and error are read without the lock.
    if (asyncParse_->worker.joinable()) asyncParse_->worker.join();
    std::shared_ptr<const Json> doc = asyncParse_->doc;
    if (!doc) {
      pendingAsync_->failed = true;
      pendingAsync_->error = asyncParse_->error;
      log_.error(asyncParse_->error);
    }
    // Taken out before the swap, so a load requested while the new scene is being built is kept
    // for a later frame. done is set on failure too; failed tells the two apart.
    auto load = std::move(pendingAsync_);
    if (doc) replaceScene(load->name, std::move(doc), nullptr);
    load->done = true;
    return;
  }
  if (pendingScene_.empty()) return;
  std::string name = std::move(pendingScene_);
  // Cleared before loading for the same reason, and because a moved-from string need not be empty.
  pendingScene_.clear();
  loadSceneNow(name);
}

// Only the active scene's roots are destroyed; persistent objects carry over. Subsystems hear of
// the change before the old objects go and again once the new ones are built.
void Engine::replaceScene(const std::string& name, std::shared_ptr<const Json> doc,
                          std::string* error) {
  eachSubsystem([&](Subsystem& s) { s.onSceneChanging(); });
  // The old scene goes completely before the new one is built.
  auto roots = active_.roots;
  for (SceneObject* r : roots) destroyNow(*r);
  // Must come before compactLists, which frees the objects that isLive reads.
  std::erase_if(pendingDestroy_, [this](SceneObject* o) { return !isLive(o); });
  compactLists();
  active_.name = name;
  loader_->buildScene(*doc, name + ".json", error);
  eachSubsystem([&](Subsystem& s) { s.onSceneLoaded(); });
}

SceneObject* Engine::instantiate(const std::string& prefab, SceneObject* parent,
                                 std::string* error) {
  return loader_->instantiatePrefab(prefab, parent, error);
}

SceneObject* Engine::instantiate(const std::string& prefab, Vec3 position, Quat rotation,
                                 SceneObject* parent) {
  SceneObject* o = loader_->instantiatePrefab(prefab, parent, nullptr, &position, &rotation);
  return o;
}

// ---- application events -------------------------------------------------------------------

namespace {

// Over a snapshot: a handler may change the scene; what it destroys or disables is skipped.
void eachActiveBehaviour(const Engine& engine, const std::function<void(Behaviour&)>& fn) {
  std::vector<Ref<Behaviour>> list;
  engine.forEachObject([&](SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    for (Behaviour* b : o.getComponents<Behaviour>())
      if (b->isActiveAndEnabled()) list.emplace_back(b);
  });
  // Behaviours enabled by an earlier handler in this walk are not in the list and miss the event.
  for (const Ref<Behaviour>& ref : list)
    if (Behaviour* b = ref.get(); b && b->isActiveAndEnabled()) fn(*b);
}

}  // namespace

void Engine::notifyFocus(bool focused) {
  eachSubsystem([&](Subsystem& s) { s.onFocus(focused); });
  eachActiveBehaviour(*this, [&](Behaviour& b) { b.onApplicationFocus(focused); });
}
void Engine::notifyPause(bool paused) {
  eachSubsystem([&](Subsystem& s) { s.onPause(paused); });
  eachActiveBehaviour(*this, [&](Behaviour& b) { b.onApplicationPause(paused); });
}
// Only sets a flag: the current frame runs to its end and runFrames starts no further one.
void Engine::quit() {
  quitRequested_ = true;
}

}  // namespace cl
