/*
 * Names a light's fields for reflection and lists the light with its engine's RenderWorld from
 * onEnable until onDisable; when RenderWorld::of gives null, both hooks do nothing.
 */
#include "platform/render/light.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/render/render_world.h"

namespace cl {

void Light::reflect(TypeBuilder<Light>& t) {
  t.field("lightType", &Light::type)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("spotAngle", &Light::spotAngle);
}

void Light::onEnable() {
  if (RenderWorld* w = RenderWorld::of(engine())) w->add(this);
}

void Light::onDisable() {
  if (RenderWorld* w = RenderWorld::of(engine())) w->remove(this);
}

}  // namespace cl
