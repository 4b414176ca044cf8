#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace cl {

class SceneObject;

enum class Space { Self, World };

// Position, rotation and scale of a scene object, and its place in the hierarchy.
// World values are cached and recomputed lazily when this transform or a parent changed.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : object_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return object_; }

  // Hierarchy
  Transform* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  Transform* child(std::size_t index) const;
  const std::vector<Transform*>& children() const { return children_; }
  void setParent(Transform* parent, bool keepWorld = true);
  int siblingIndex() const;
  void setSiblingIndex(int index);
  Transform* find(std::string_view relativePath) const;  // "A/B" below this transform
  bool isChildOf(const Transform& ancestor) const;
  Transform* root();

  // Local values
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat q);
  void setLocalScale(Vec3 s);
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(quatFromEuler(degrees)); }

  // World values
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  void setEulerAngles(Vec3 degrees) { setRotation(quatFromEuler(degrees)); }
  void setPositionAndRotation(Vec3 p, Quat q);
  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  Vec3 transformPoint(Vec3 p) const { return Vec3(localToWorld() * Vec4(p, 1)); }
  Vec3 inverseTransformPoint(Vec3 p) const { return Vec3(worldToLocal() * Vec4(p, 1)); }
  Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 inverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }

  // Movement helpers
  void translate(Vec3 delta, Space space = Space::Self);
  void rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void rotate(Vec3 axis, float degrees, Space space = Space::Self);
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  void lookAt(Vec3 worldTarget, Vec3 worldUp = Vec3(0, 1, 0));

  // Counts every change of this transform's world placement (own or inherited); systems that
  // mirror transforms (physics, rendering) compare it with the value they last saw.
  std::uint64_t changeCount() const;

 private:
  friend class SceneObject;
  friend class Engine;
  void markDirty();
  void updateWorld() const;
  void detachFromParent();

  SceneObject& object_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = identityQuat();
  Vec3 localScale_{1.0f};

  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_ = identityQuat();
  mutable bool dirty_ = true;
  std::uint64_t changes_ = 0;
};

}  // namespace cl
