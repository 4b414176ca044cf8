#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

// The map camera's follower: it stays above the player (x and z follow, its height stays) and
// turns the player icon to the player's heading as seen on the map.
class MiniMap : public Behaviour {
 public:
  Ref<SceneObject> player;
  float updateDelay = 0.5f;  // kept for the scene data; the camera follows every frame
  Ref<SceneObject> Playericon;

  static void reflect(TypeBuilder<MiniMap>& t);

  // The icon's angle about the view axis (degrees, counter-clockwise on screen) for the
  // player's heading, with the map's top along this camera's up direction.
  float iconAngle() const;

  void onStart() override;
  void onLateUpdate() override;

 private:
  float lastAngle_ = 0.0f;
};

}  // namespace cl
