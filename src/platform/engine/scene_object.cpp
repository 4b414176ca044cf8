/*
 * Keeps an object's active state, scene and components in step with its place in the hierarchy.
 * setActive and afterReparent both end in refreshHierarchyActive, which carries the combined flag
 * down the tree and runs behaviour handlers on live objects.
 */
#include "platform/engine/scene_object.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace cl {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(engine), transform_(*this), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

TypeRegistry& SceneObject::types() const {
  return engine_.types();
}

bool SceneObject::persistent() const { return scene_ && scene_->persistent; }

std::string SceneObject::path() const {
  std::string p;
  for (const Transform* t = &transform_; t; t = t->parent()) p = "/" + t->object().name() + p;
  return p;
}

// Also 0 for a child or an object without a scene, so 0 alone does not prove a first root.
int SceneObject::rootIndex() const {
  if (!scene_) return 0;
  auto& roots = scene_->roots;
  auto it = std::find(roots.begin(), roots.end(), this);
  return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* parent = transform_.parent();
  refreshHierarchyActive(!parent || parent->object().activeInHierarchy());
}

void SceneObject::refreshHierarchyActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // Descendants depend on this object only through this flag; if it stays the same, the subtree
  // needs no visit.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // The copy keeps the components alive and the loop valid if a handler adds or removes some.
  if (live_) {
    // Components first, then children: a parent is awake before what it holds.
    auto snapshot = components_;
    for (auto& c : snapshot)
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
        // The member is read again because an earlier handler may have switched the object off.
        if (now && !b->created_ && !b->dead_ && activeInHierarchy_) {
          b->created_ = true;
          b->onCreate();
        }
        b->refreshEnabledState();
      }
  }
  auto children = transform_.children();
  for (Transform* c : children) c->object().refreshHierarchyActive(activeInHierarchy_);
}

// Updates the root lists first, then the active state, which may run handlers.
void SceneObject::afterReparent(bool wasRoot) {
  Transform* parent = transform_.parent();
  if (wasRoot && parent) engine_.removeRoot(*this);
  if (parent)
    setSceneRecursive(parent->object().scene_);
  else if (!wasRoot)
    engine_.addRoot(*this, scene_ ? scene_ : &engine_.activeScene());
  refreshHierarchyActive(!parent || parent->object().activeInHierarchy());
}

void SceneObject::setSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (Transform* c : transform_.children()) c->object().setSceneRecursive(scene);
}

Component* SceneObject::addComponent(const TypeInfo& type) {
  if (!type.factory) {
    engine_.log().error("Cannot add " + type.name + " to " + path() + ": not a creatable component");
    return nullptr;
  }
  return attach(type.factory(), type);
}

Component* SceneObject::attach(std::shared_ptr<Component> component, const TypeInfo& type) {
  Component* c = component.get();
  c->object_ = this;
  c->type_ = &type;
  components_.push_back(std::move(component));
  engine_.registerComponent(*c);
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    // Otherwise creation waits until the object becomes active or its build finishes.
    if (live_ && activeInHierarchy_) {
      b->created_ = true;
      b->onCreate();
      b->refreshEnabledState();
    }
  }
  return c;
}

}  // namespace cl
