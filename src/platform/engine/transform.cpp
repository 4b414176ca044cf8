/*
 * Keeps the tree of transforms and turns local position, rotation and scale into world values on
 * demand. The setters write local values and call markDirty(), which flags the whole subtree. The
 * next world read runs updateWorld(), which first brings the parent up to date and then caches
 * this transform's matrix and rotation. World setters convert their argument through the parent
 * and end in the local setters, so they share the same equality test and dirty marking.
 */
#include "platform/engine/transform.h"

#include <cmath>

#include <algorithm>

#include "platform/engine/scene_object.h"

namespace cl {

Transform* Transform::child(std::size_t index) const {
  return index < children_.size() ? children_[index] : nullptr;
}

// Leaves the order of the remaining siblings as it was. It neither marks the cache dirty nor tells
// the object, so setParent() does both afterwards.
void Transform::detachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  // Relies on this transform being listed under its parent, because erasing the end iterator is
  // undefined.
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->isChildOf(*this))) return;  // would make a cycle
  // World values are taken before the link changes, since lossyScale() walks the parent chain and
  // a dirty matrix would be rebuilt from the new parent.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  bool wasRoot = parent_ == nullptr;
  detachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    if (parent_) {
      Quat parentRot = parent_->rotation();
      Vec3 parentScale = parent_->lossyScale();
      localRotation_ = glm::normalize(glm::inverse(parentRot) * worldRot);
      // Goes through the parent's full inverse matrix, scale included: under a parent at x = 10
      // with scale 2 and no rotation, world x = 14 becomes local x = 2.
      localPosition_ = parent_->inverseTransformPoint(worldPos);
      // Divides by the size of the parent scale and puts its sign back: world 3 under parent -2
      // gives 3 / 2 * -1 = -1.5, and -1.5 * -2 is 3 again. On an axis where the parent scale is 0
      // the sign is 0 too, so the local scale becomes 0 and not infinity.
      localScale_ =
          worldScale / glm::max(glm::abs(parentScale), Vec3(1e-9f)) * glm::sign(parentScale);
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  markDirty();
  object_.afterReparent(wasRoot);
}

int Transform::siblingIndex() const {
  if (!parent_) return object_.rootIndex();
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// The index counts places after this transform has been taken out: in A, B, C, moving A to 1 gives
// B, A, C. Values out of range go to the nearest end, and a root is left alone. World values don't
// depend on sibling order, so nothing is marked dirty.
void Transform::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

// An empty path returns this transform, and ".." above a root returns null. The first child with a
// matching name is taken with no going back: if two children are called A and only the second has
// a B, "A/B" finds nothing.
Transform* Transform::find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty() && at) {
    auto slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      at = at->parent_;
      continue;
    }
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->object_.name() == name) {
        next = c;
        break;
      }
    at = next;
  }
  return const_cast<Transform*>(at);
}

// Strict: a transform is not its own child, which is why setParent() tests for itself separately.
bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* p = parent_; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Writing what is there already changes nothing: code that places an object every frame where
// it stands does not make its mirrors (physics, rendering, layout) redo their work.
void Transform::setLocalPosition(Vec3 p) {
  if (p == localPosition_) return;
  localPosition_ = p;
  markDirty();
}
void Transform::setLocalRotation(Quat q) {
  if (q == localRotation_) return;  // before normalising: a value read from here comes back
  localRotation_ = glm::normalize(q);
  markDirty();
}
void Transform::setLocalScale(Vec3 s) {
  if (s == localScale_) return;
  localScale_ = s;
  markDirty();
}

// Goes on through children that are already dirty, because their change counts must rise as well.
// The cost grows with the size of the subtree.
void Transform::markDirty() {
  ++changes_;
  dirty_ = true;
  for (Transform* c : children_) c->markDirty();
}

// A clean transform can return at once because markDirty() reaches its descendants when an
// ancestor changes. A point is scaled first, then rotated, then moved.
void Transform::updateWorld() const {
  if (!dirty_) return;
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  if (parent_) {
    world_ = parent_->localToWorld() * local;
    // Rotation is carried as a quaternion beside the matrix, so scale can't distort it;
    // normalising stops rounding errors from growing down the chain.
    worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

const Mat4& Transform::localToWorld() const {
  updateWorld();
  return world_;
}

Vec3 Transform::position() const {
  return Vec3(localToWorld()[3]);
}

Quat Transform::rotation() const {
  updateWorld();
  return worldRotation_;
}

// Multiplies local scales axis by axis and ignores rotation, so it is only approximate when a
// rotated child sits under a parent with uneven scale.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

void Transform::setPosition(Vec3 p) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quat q) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

// Each half marks the subtree dirty if its value differs, so one call can raise the change count
// by two.
void Transform::setPositionAndRotation(Vec3 p, Quat q) {
  setPosition(p);
  setRotation(q);
}

// In Self space the delta is turned by the world rotation but not scaled, so its length stays in
// world units.
void Transform::translate(Vec3 delta, Space space) {
  setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

// Multiplying on the right turns about the transform's own axes, on the left about the world axes.
void Transform::rotate(Vec3 eulerDegrees, Space space) {
  Quat r = quatFromEuler(eulerDegrees);
  if (space == Space::Self)
    setLocalRotation(localRotation_ * r);
  else
    setRotation(r * rotation());
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
  Quat r = angleAxis(degrees, axis);
  if (space == Space::Self)
    setLocalRotation(localRotation_ * r);
  else
    setRotation(r * rotation());
}

// Half a turn about the Y axis through the origin takes (1, 0, 0) to (-1, 0, 0) and turns the
// object by the same half turn.
void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat r = angleAxis(degrees, axis);
  setPosition(point + r * (position() - point));
  setRotation(r * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 up) {
  Vec3 dir = target - position();
  // A target at almost the same point gives no usable direction, so the rotation stays.
  if (glm::length(dir) < 1e-6f) return;
  setRotation(lookRotation(dir, up));
}

std::uint64_t Transform::changeCount() const {
  return changes_;
}

}  // namespace cl
