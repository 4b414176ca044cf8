#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/type_registry.h"

namespace cl {

struct Collision;
class Image;

// The vehicle's health: obstacles tagged "Hurdles" take a tenth each, at most one hit a second;
// it warns when repair is due, fails the level when wrecked and, with a passenger aboard,
// lowers the passenger's satisfaction until the third hit throws the passenger out.
class HealthBarVehicles : public Behaviour {
 public:
  Ref<Image> HealthBar;    // its fill amount is the health
  int Hit = 0;             // damaging hits with a passenger aboard
  bool healthflag = true;  // damage is armed

  static void reflect(TypeBuilder<HealthBarVehicles>& t);

  void onStart() override;
  void onCollision(const Collision& collision) override;

 private:
  Routine HealthHandlerAfterDamge();
};

}  // namespace cl
