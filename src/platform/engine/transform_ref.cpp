/*
 * Stores a transform as its owning object and looks the transform up again on each get().
 */
#include "platform/engine/transform_ref.h"

#include "platform/engine/scene_object.h"

namespace cl {

TransformRef::TransformRef(Transform* t) : object_(t ? &t->object() : nullptr) {}
Transform* TransformRef::get() const {
  SceneObject* o = object_.get();
  return o ? &o->transform() : nullptr;
}

}  // namespace cl
