/*
 * Keeps the fuel level in startFuel, which onUpdate lowers every frame and UpdateUI shows, saves
 * and checks for empty. The "Cash" and "ADS" station runs are chains of routines: each one waits,
 * does one small step of filling and starts its successor, until endRefill or endRepair stops them
 * all. Paid refills and paid repairs share cash as their counter towards the next coin. The
 * balance in the settings is the true one; the coin text only follows it. Panels are reached
 * through the current VehicleConditionHost and left alone when there is none.
 */
#include "vehicle/fuel_system.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/number_text.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "platform/packages/vehicle/race_button.h"
#include "platform/physics/collider.h"
#include "platform/store/settings_service.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/play_mode.h"
#include "state/saved_keys.h"
#include "state/sound_manager.h"
#include "vehicle/vehicle_condition_host.h"

namespace cl {

namespace {

using Panel = VehicleConditionHost::Panel;

VehicleConditionHost* host() {
  return VehicleConditionHost::current.get().get();
}

void show(Panel panel, bool shown) {
  if (VehicleConditionHost* h = host()) h->showPanel(panel, shown);
}

SoundManager* sound() {
  return SoundManager::Instance();
}

}  // namespace

void FuelSystem::reflect(TypeBuilder<FuelSystem>& t) {
  t.field("startFuel", &FuelSystem::startFuel)
      .field("StartFuel_OnStart", &FuelSystem::StartFuel_OnStart)
      .field("maxFuel", &FuelSystem::maxFuel)
      .field("fuelConsumptionRate", &FuelSystem::fuelConsumptionRate)
      .field("cash", &FuelSystem::cash)
      .field("IsFuelEnded", &FuelSystem::IsFuelEnded)
      .field("FuelText", &FuelSystem::FuelText)
      .field("tempfuel", &FuelSystem::tempfuel)
      .field("TotalCoinsText", &FuelSystem::TotalCoinsText)
      .field("TempPrice", &FuelSystem::TempPrice)
      .field("RepairFill", &FuelSystem::RepairFill)
      .field("Race", &FuelSystem::Race)
      .method("BuyFuel", &FuelSystem::BuyFuel)
      .method("RefillFuel", &FuelSystem::RefillFuel)
      .method("FuelFill", &FuelSystem::FuelFill)
      .method("DamgeFill", &FuelSystem::DamgeFill);
}

bool FuelSystem::summerLevel(int level) const {
  return PlayMode::DecisionValue == PlayMode::kSummer &&
         read(settings(engine()), keys::kLevelNoSummer) == level;
}

void FuelSystem::showCoins(int coins) {
  if (Text* text = TotalCoinsText.get()) text->setText(std::to_string(coins));
}

void FuelSystem::onStart() {
  showCoins(read(settings(engine()), keys::kGameCoins));
  if (summerLevel(5))
    startFuel = 40.0f;  // the fuel mission starts low
  else
    ChechRestart();
  if (startFuel > maxFuel) {
    log().plain(floatText(maxFuel));
    startFuel = maxFuel;
  }
  UpdateUI();
  // Remembers the level this run began with, after the clamp, so that a restart begins with the
  // same amount and not with what was left in kFuelValue.
  write(settings(engine()), keys::kFuelValueRestart, startFuel);
}

void FuelSystem::ChechRestart() {
  SettingsStore& store = settings(engine());
  if (read(store, keys::kGameRestart) == 1) {
    startFuel = read(store, keys::kFuelValueRestart);
    log().plain("Yes");
  } else {
    startFuel = read(store, keys::kFuelValue);
    log().plain("No");
  }
  // Any value but 1 means a normal start; resetting it here makes a restart request count only
  // once.
  write(store, keys::kGameRestart, 2);
}

void FuelSystem::onUpdate() {
  const RaceButton* gas = Race.get();
  // A missing pedal counts as released, and the tank drains even then: 100 percent lasts about 143
  // seconds at 0.7 and 800 seconds at 0.125.
  fuelConsumptionRate = gas && gas->pressing ? kDrainDriving : kDrainIdle;
  startFuel -= time().deltaTime * fuelConsumptionRate;
  UpdateUI();
}

void FuelSystem::UpdateUI() {
  if (Text* text = FuelText.get()) {
    // Whole percent, halves away from zero; a tank just below empty reads 0, not -0.
    long whole = std::lround(startFuel);
    text->setText(std::to_string(whole == 0 ? 0L : whole) + "%");
  }
  SettingsStore& store = settings(engine());
  // The level is saved on every call while it is above zero. At zero or below, the failure branch
  // runs once, with IsFuelEnded blocking repeats, and saves 100 so that the next normal start does
  // not begin with an empty tank.
  if (startFuel > 0.0f) {
    write(store, keys::kFuelValue, startFuel);
  } else if (!IsFuelEnded) {
    show(Panel::Failed, true);
    engine().setTimeScale(0.0f);
    write(store, keys::kFuelValue, 100.0f);
    IsFuelEnded = true;
  }
}

void FuelSystem::BuyFuel() {
  startFuel = maxFuel;
  // Re-arms the failure in UpdateUI for the next time the tank runs dry.
  IsFuelEnded = false;
}

void FuelSystem::RefillFuel() {
  SettingsStore& store = settings(engine());
  const int coins = read(store, keys::kGameCoins);
  if (coins < kRefillPrice) return;
  startRoutine(UpdatePrice(kRefillPrice));
  write(store, keys::kGameCoins, coins - kRefillPrice);
  startFuel = maxFuel;
}

int FuelSystem::parseCoins(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  // from_chars accepts neither leading blanks nor a plus sign, hence the trimming above. It must
  // also consume the whole text: " +120 " gives 120, while "12a", an empty text or a number too
  // large for int gives 0.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
  return value;
}

// Counts the coin text down by 4 a frame: it rereads the text, subtracts and starts itself again
// with a smaller price. A price of 200 makes 51 steps, from 200 down to 0, taking 204 off the
// display; the last call, with -4, puts the stored balance back.
Routine FuelSystem::UpdatePrice(int price) {
  co_await waitEndOfFrame();
  if (price < 0) {
    showCoins(read(settings(engine()), keys::kGameCoins));
    TempPrice = 0;
    co_return;
  }
  price -= 4;
  const Text* text = TotalCoinsText.get();
  TempPrice = parseCoins(text ? std::string_view(text->text) : std::string_view());
  TempPrice -= 4;
  showCoins(TempPrice);
  startRoutine(UpdatePrice(price));
}

void FuelSystem::chargeCoin() {
  SettingsStore& store = settings(engine());
  const int coins = read(store, keys::kGameCoins) - 1;
  write(store, keys::kGameCoins, coins);
  showCoins(coins);
  cash = 0.0f;
}

void FuelSystem::endRefill() {
  show(Panel::Controls, true);
  if (VehicleConditionHost* h = host()) h->releaseSelected();
  // This also ends a price countdown still running, since that routine belongs to the same
  // behaviour. A successor step started before this call would be stopped too, so the callers
  // start one only when they do not end the run.
  stopAllRoutines();
  if (SoundManager* s = sound()) s->Refill_SOundOFF();
}

void FuelSystem::endRepair() {
  show(Panel::Controls, true);
  show(Panel::GearBoxRepair, false);
  if (VehicleConditionHost* h = host()) h->releaseSelected();
  stopAllRoutines();
  if (SoundManager* s = sound()) s->Repair_SOundOFF();
}

void FuelSystem::FuelFill(std::string act) {
  if (act == "Cash")
    startRoutine(UpdateFuelSyatem());
  else if (act == "ADS")
    startRoutine(UpdateFuelSyatemADS());
  if (SoundManager* s = sound()) s->Refill_SOundOn();
}

// Adds 2 percent a second while onUpdate goes on draining, so an idle vehicle gains 1.875 net and
// needs about 32 seconds from 40 to 100.
Routine FuelSystem::UpdateFuelSyatem() {
  co_await waitPhysicsStep();
  const float t = time().deltaTime;
  if (read(settings(engine()), keys::kGameCoins) < 1) {
    endRefill();
    co_return;
  }
  startFuel += 2.0f * t;
  cash += t;
  if (startFuel > maxFuel) {
    startFuel = maxFuel;
    endRefill();
  } else {
    startRoutine(UpdateFuelSyatem());
  }
  // The exact comparisons with 100 rely on the clamp above, which assigns maxFuel, 100 by default.
  // A tank that is full takes no further coin; with a maxFuel of 80 the win below would not be
  // reached.
  if (cash > 1.0f && startFuel != 100.0f) {
    chargeCoin();
  } else if (summerLevel(5) && startFuel == 100.0f) {
    // The fuel mission is won.
    log().plain("Check This conditions");
    if (VehicleConditionHost* h = host()) h->completeSummerMission(object());
    show(Panel::Loading, true);
    log().plain("1");
    show(Panel::Complete, true);
    engine().setTimeScale(0.0f);
  }
}

Routine FuelSystem::UpdateFuelSyatemADS() {
  co_await waitPhysicsStep();
  const float t = time().deltaTime;
  startFuel += 2.0f * t;
  cash += t;
  if (startFuel > maxFuel) {
    startFuel = maxFuel;
    endRefill();
  } else {
    startRoutine(UpdateFuelSyatemADS());
  }
}

void FuelSystem::DamgeFill(std::string act) {
  if (act == "Cash")
    startRoutine(UpdateDamge());
  else if (act == "ADS")
    startRoutine(UpdateDamgeADS());
  show(Panel::GearBoxRepair, true);
  if (SoundManager* s = sound()) s->Repair_SOundOn();
}

// Repairs 0.02 of the gauge a second, so going from 0.2 to 1 takes about 40 seconds, at roughly
// one coin a second.
Routine FuelSystem::UpdateDamge() {
  co_await waitPhysicsStep();
  const float t = time().deltaTime;
  Image* gauge = RepairFill.get();
  if (!gauge) log().error(object().path() + ": FuelSystem.RepairFill: no gauge to repair");
  if (!gauge || read(settings(engine()), keys::kGameCoins) < 1) {
    endRepair();
    co_return;
  }
  gauge->setFillAmount(gauge->fillAmount() + t * 0.02f);
  float h = gauge->fillAmount();
  write(settings(engine()), keys::kHealthBarValue, h);
  cash += t;
  if (h >= 1.0f) {
    gauge->setFillAmount(1.0f);
    // Brings the local copy to exactly 1 as well, because the comparisons below test for equality.
    h = 1.0f;
    endRepair();
  } else {
    startRoutine(UpdateDamge());
  }
  if (cash > 1.0f && h != 1.0f) {
    chargeCoin();
  } else if (summerLevel(3) && h == 1.0f) {
    // The repair mission is won.
    VehicleConditionHost* h = host();
    // Inside this branch h is the host and hides the gauge value of the same name.
    SceneObject* vehicle = h ? h->selectedVehicle() : nullptr;
    if (vehicle && vehicle->transform().childCount() > 0)
      vehicle->transform().child(0)->object().setActive(false);
    if (h) {
      h->releaseSelected();
      h->completeSummerMission(object());
    }
    show(Panel::Complete, true);
    engine().setTimeScale(0.0f);
  }
}

// Steps at the end of each frame instead of on the physics step, and neither charges coins nor
// completes the repair mission.
Routine FuelSystem::UpdateDamgeADS() {
  co_await waitEndOfFrame();
  const float t = time().deltaTime;
  Image* gauge = RepairFill.get();
  if (!gauge) {
    log().error(object().path() + ": FuelSystem.RepairFill: no gauge to repair");
    endRepair();
    co_return;
  }
  gauge->setFillAmount(gauge->fillAmount() + t * 0.02f);
  const float h = gauge->fillAmount();
  write(settings(engine()), keys::kHealthBarValue, h);
  if (h >= 1.0f) {
    gauge->setFillAmount(1.0f);
    endRepair();
  } else {
    startRoutine(UpdateDamgeADS());
  }
}

// Entering a station only opens its panel; nothing is filled until FuelFill or DamgeFill is
// called.
void FuelSystem::onTriggerEnter(Collider& other) {
  const SceneObject& volume = other.object();
  if (volume.compareTag("GasStation"))
    show(Panel::FuelFill, true);
  else if (volume.compareTag("RepairStation"))
    show(Panel::DamgeFill, true);
  else if (volume.compareTag("ActivatePump"))
    show(Panel::Pump, true);
}

void FuelSystem::onTriggerExit(Collider& other) {
  const SceneObject& volume = other.object();
  if (volume.compareTag("GasStation"))
    show(Panel::FuelFill, false);
  else if (volume.compareTag("RepairStation"))
    show(Panel::DamgeFill, false);
}

}  // namespace cl
