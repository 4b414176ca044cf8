#pragma once

#include <string>

#include "platform/engine/ref.h"

namespace cl {

class Engine;
class SceneObject;
class Transform;
struct TypeInfo;

// Something attached to a scene object. Every component type is known to the type registry.
class Component : public Object {
 public:
  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;
  const TypeInfo& type() const { return *type_; }
  const std::string& typeName() const;
  // True once destroy was asked for (the engine removes it at the end of the frame).
  bool destroyRequested() const { return destroyRequested_; }

 protected:
  Component() = default;

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool destroyRequested_ = false;
};

}  // namespace cl
