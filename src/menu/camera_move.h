#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/type_registry.h"
#include "platform/input/touch.h"

namespace cl {

// An orbit camera around `target`: one-finger drags (a mouse drag) turn it, two-finger pinches
// and the scroll wheel move it in and out, the pitch kept within [yMinLimit, yMaxLimit] and
// the radius within [minDistance, maxDistance]. Only while canDrag is set. In the garage the
// scene's target stays (isGarage); elsewhere it follows the object tagged "Player".
class CameraMove : public Behaviour {
 public:
  TransformRef target;
  float distance = 1.5f;
  int cameraSpeed = 5;  // follow factor, used clamped to [0, 1]
  float xSpeed = 175.0f;
  float ySpeed = 75.0f;
  float pinchSpeed = 0.0f;
  float lastDist = 0.0f;
  float curDist = 0.0f;
  int yMinLimit = 10;
  int yMaxLimit = 80;
  int xLimMin = -90;  // not used by the code
  int xLimMax = 140;  // not used by the code
  float minDistance = 0.5f;
  float maxDistance = 1.5f;
  float x = 0.0f;  // yaw, degrees
  float y = 0.0f;  // pitch, degrees
  Touch touch;     // the last single moving touch
  bool canDrag = false;
  bool isGarage = false;
  float newXValue = -15.0f;
  float yOffset = 0.0f;

  static void reflect(TypeBuilder<CameraMove>& t);

  // Wraps once into [-360, 360], then clamps to [min, max].
  static float ClampAngle(float angle, float min, float max);

  void onStart() override;
  void onUpdate() override;

 private:
  Routine startRoutine_();
};

}  // namespace cl
