#include "vehicle/mini_map.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace cl {

namespace {
// A direction flattened onto the ground; none (zero) when it points straight up or down.
Vec3 flat(Vec3 v) {
  Vec3 f(v.x, 0.0f, v.z);
  float len = glm::length(f);
  return len > 1e-4f ? f / len : Vec3(0.0f);
}
}  // namespace

void MiniMap::reflect(TypeBuilder<MiniMap>& t) {
  t.field("player", &MiniMap::player)
      .field("updateDelay", &MiniMap::updateDelay)
      .field("Playericon", &MiniMap::Playericon);
}

void MiniMap::onStart() {
  player.reset(engine().findWithTag("Player"));
}

float MiniMap::iconAngle() const {
  SceneObject* p = player.get();
  if (!p) return lastAngle_;
  // The map's up and right on the ground: a camera looking down has its up along the ground.
  Vec3 up = flat(transform().up());
  if (glm::length(up) == 0.0f) up = flat(transform().forward());
  if (glm::length(up) == 0.0f) up = Vec3(0.0f, 0.0f, 1.0f);
  Vec3 right(up.z, 0.0f, -up.x);
  Vec3 heading = flat(p->transform().forward());
  if (glm::length(heading) == 0.0f) return lastAngle_;
  float x = glm::dot(heading, right);
  float y = glm::dot(heading, up);
  // Heading right on the map is a clockwise turn of the icon: a negative angle on screen.
  return glm::degrees(std::atan2(-x, y));
}

void MiniMap::onLateUpdate() {
  SceneObject* p = player.get();
  if (!p) return;
  Transform& t = transform();
  Vec3 target = p->transform().position();
  t.setPosition(Vec3(target.x, t.position().y, target.z));
  lastAngle_ = iconAngle();
  if (SceneObject* icon = Playericon.get())
    icon->transform().setLocalRotation(angleAxis(lastAngle_, Vec3(0.0f, 0.0f, 1.0f)));
}

}  // namespace cl
