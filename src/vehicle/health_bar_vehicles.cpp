/*
 * Keeps the vehicle's health as the fill of a gauge image, loaded at start and saved after each
 * damaging hit under the same key that the repairs in FuelSystem write. onCollision does damage
 * only while healthflag is set, and the routine it starts last sets the flag again. Failing stores
 * full health, so the next normal start is not a wreck.
 */
#include "vehicle/health_bar_vehicles.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/number_text.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collision.h"
#include "platform/store/settings_service.h"
#include "platform/ui/image.h"
#include "state/play_mode.h"
#include "state/saved_keys.h"
#include "state/sound_manager.h"
#include "vehicle/vehicle_condition_host.h"

namespace cl {

void HealthBarVehicles::reflect(TypeBuilder<HealthBarVehicles>& t) {
  t.field("HealthBar", &HealthBarVehicles::HealthBar)
      .field("Hit", &HealthBarVehicles::Hit)
      .field("healthflag", &HealthBarVehicles::healthflag);
}

void HealthBarVehicles::onStart() {
  Image* bar = HealthBar.get();
  if (!bar) return;
  SettingsStore& store = settings(engine());
  if (PlayMode::DecisionValue == PlayMode::kSummer && read(store, keys::kLevelNoSummer) == 3)
    bar->setFillAmount(0.2f);  // the repair mission starts badly damaged
  else
    bar->setFillAmount(read(store, keys::kHealthBarValue));
}

void HealthBarVehicles::onCollision(const Collision& collision) {
  SceneObject* other = collision.object;
  if (!other) return;
  log().plain(other->name());
  if (!object().compareTag("Player") || !other->compareTag("Hurdles") || !healthflag) return;
  Image* bar = HealthBar.get();
  if (!bar) return;
  SettingsStore& store = settings(engine());
  VehicleConditionHost* host = VehicleConditionHost::current.get().get();

  // Blocks further hits until the routine started at the end re-arms damage. The early returns all
  // stand before this line; one placed after it would leave damage switched off.
  healthflag = false;
  bar->setFillAmount(bar->fillAmount() - 0.1f);
  const float fill = bar->fillAmount();
  write(store, keys::kHealthBarValue, fill);
  // From full health, the fifth and sixth hits leave about 0.5 and 0.4 and give the warning; the
  // eighth leaves about 0.2 and fails the level.
  if (fill >= 0.3f && fill <= 0.5f) {
    log().plain(floatText(fill));
    if (host) host->Display_Message("Go to repair shop and repair your vehicle");
  }
  // Single-precision health against the double 0.2: a fill of 0.2f (just above) survives.
  if (static_cast<double>(fill) <= 0.2) {
    if (host) {
      host->sendFailureEvent();
      host->showPanel(VehicleConditionHost::Panel::Failed, true);
    }
    engine().setTimeScale(0.0f);
    write(store, keys::kHealthBarValue, 1.0f);
  }
  if (host && host->passengerAboard()) {
    // Three hits take 1.005 in total, so even a full gauge is used up by the third, the hit that
    // puts the passenger out.
    if (Image* satisfaction = host->passengerSatisfaction())
      satisfaction->setFillAmount(satisfaction->fillAmount() - 0.335f);
    Hit += 1;
    if (Hit == 3) {
      host->PassangerOut();
      log().plain("Passeng-er Out");
    }
    if (SoundManager* s = SoundManager::Instance()) s->Customer_hitSound();
  }
  startRoutine(HealthHandlerAfterDamge());
}

Routine HealthBarVehicles::HealthHandlerAfterDamge() {
  co_await waitSeconds(1.0f);
  healthflag = true;
}

}  // namespace cl
