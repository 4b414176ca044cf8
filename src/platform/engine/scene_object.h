/*
 * Defines the node of the scene tree, which holds its transform by value and shares ownership of
 * its components. The lookup templates match components by dynamic_cast and walk the transform's
 * children or parents, passing over components already marked for destruction. Liveness, scene
 * membership and hierarchy state are private, and Engine and Transform reach them as friends.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/component.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"

namespace cl {

class Engine;
struct Scene;
struct TypeInfo;

// An object of a loaded scene: name, tag, layer, active flag, transform and components.
class SceneObject : public Object {
 public:
  SceneObject(Engine& engine, std::string name);
  ~SceneObject() override;

  Engine& engine() const { return engine_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  bool persistent() const;
  bool destroyRequested() const { return destroyRequested_; }
  std::string path() const;  // "/Root/Child"
  Scene* scene() const { return scene_; }
  int rootIndex() const;

  // Components. Adding one to an active object creates and enables it at once.
  template <class T>
  T* addComponent();
  Component* addComponent(const TypeInfo& type);
  // The raw list, which can still hold components whose destruction was requested; the lookups
  // below leave those out.
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  // Returns the first match in list order. `T` may be a base class, since the test is a
  // dynamic_cast.
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (!c->destroyRequested())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->destroyRequested())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its children depth first; inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    // An inactive object rules out its whole subtree, as nothing below it can be active in the
    // hierarchy.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* c : transform_.children())
      if (T* t = c->object().template getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  // Appends to `out` without clearing it, so results of several calls can be gathered in one list.
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (Transform* c : transform_.children())
      c->object().template getComponentsInChildren<T>(out, includeInactive);
  }
  // Starts at this object and climbs to the root, whether or not the objects on the way are
  // active.
  template <class T>
  T* getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->object().template getComponent<T>()) return c;
    return nullptr;
  }

 private:
  friend class Engine;
  friend class Transform;
  Component* attach(std::shared_ptr<Component> component, const TypeInfo& type);
  TypeRegistry& types() const;  // the engine's, without this header needing the engine
  void refreshHierarchyActive(bool parentActive);
  void afterReparent(bool wasRoot);
  void setSceneRecursive(Scene* scene);

  // A reference, so the engine must outlive the object.
  Engine& engine_;
  // Constructed from this object before the name and the flags below are initialised, so its
  // constructor must not read them.
  Transform transform_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  // True when this object and all its ancestors have activeSelf_ set; refreshHierarchyActive keeps
  // it up to date.
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  bool live_ = false;      // handlers run for its behaviours (false while a scene is being built)
  std::size_t storeIndex_ = 0;
  // Null until the object joins a scene; persistent() and rootIndex() allow for that.
  Scene* scene_ = nullptr;
  std::vector<std::shared_ptr<Component>> components_;
};

template <class T>
T* SceneObject::addComponent() {
  // The cast holds because attach returns the very component it was given. This path constructs
  // `T` directly and does not use the type's factory.
  return static_cast<T*>(attach(std::make_shared<T>(), types().template require<T>()));
}

}  // namespace cl
