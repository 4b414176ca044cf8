#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/scene_object.h"
#include "platform/engine/transform_ref.h"

namespace cl {

// Scene references may be missing in data; showing or hiding nothing is harmless.
inline void show(const Ref<SceneObject>& object, bool active) {
  if (SceneObject* o = object.get()) o->setActive(active);
}
inline void show(SceneObject* object, bool active) {
  if (object) object->setActive(active);
}
inline void show(Transform* transform, bool active) {
  if (transform) transform->object().setActive(active);
}

// Child `index` of a transform reference; none when either is missing.
inline Transform* childOf(Transform* parent, int index) {
  if (!parent || index < 0 || static_cast<std::size_t>(index) >= parent->childCount())
    return nullptr;
  return parent->child(static_cast<std::size_t>(index));
}
inline Transform* childOf(const TransformRef& parent, int index) {
  return childOf(parent.get(), index);
}

// Entry `index` of a list of references; none outside it.
template <class T>
auto entry(const std::vector<T>& list, int index) -> decltype(list[0].get()) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(index)].get();
}

}  // namespace cl
