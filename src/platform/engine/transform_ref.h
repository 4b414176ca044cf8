#pragma once

#include <cstddef>

#include "platform/engine/ref.h"

namespace cl {

class SceneObject;
class Transform;

// A reference to a transform: the object it belongs to, read as none once that is destroyed.
class TransformRef {
 public:
  TransformRef() = default;
  TransformRef(std::nullptr_t) {}
  TransformRef(Transform* t);
  Transform* get() const;
  Transform* operator->() const { return get(); }
  Transform& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  SceneObject* object() const { return object_.get(); }
  friend bool operator==(const TransformRef& a, const TransformRef& b) {
    return a.get() == b.get();
  }

 private:
  Ref<SceneObject> object_;
};

}  // namespace cl
