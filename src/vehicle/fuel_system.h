#pragma once

#include <string>
#include <string_view>

#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/type_registry.h"

namespace cl {

class Collider;
class Image;
class RaceButton;
class Text;

// The vehicle's tank: drains while driving, fails the level when it runs dry, and runs the
// refills and repairs of the stations step by step, charging a coin per second when paid.
class FuelSystem : public Behaviour {
 public:
  float startFuel = 0.0f;  // percent of a full tank
  float StartFuel_OnStart = 0.0f;
  float maxFuel = 100.0f;
  float fuelConsumptionRate = 0.0f;  // percent per second, recomputed every frame
  float cash = 0.0f;                 // seconds of station filling towards the next coin
  bool IsFuelEnded = false;
  Ref<Text> FuelText;
  float tempfuel = 0.0f;
  Ref<Text> TotalCoinsText;
  int TempPrice = 0;
  Ref<Image> RepairFill;  // the health gauge a repair fills
  Ref<RaceButton> Race;   // the accelerator

  static constexpr float kDrainDriving = 0.7f;
  static constexpr float kDrainIdle = 0.125f;
  static constexpr int kRefillPrice = 200;

  static void reflect(TypeBuilder<FuelSystem>& t);

  void onStart() override;
  void onUpdate() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  void BuyFuel();
  void RefillFuel();
  void FuelFill(std::string act);
  void DamgeFill(std::string act);
  void UpdateUI();

  // A whole number of coins from a coin display; 0 when it does not read as one.
  static int parseCoins(std::string_view text);

 private:
  void ChechRestart();
  Routine UpdatePrice(int price);
  Routine UpdateFuelSyatem();
  Routine UpdateFuelSyatemADS();
  Routine UpdateDamge();
  Routine UpdateDamgeADS();

  // Takes a coin and shows the new balance.
  void chargeCoin();
  void showCoins(int coins);
  // Ends a refill or repair run: every routine of this behaviour stops.
  void endRefill();
  void endRepair();
  bool summerLevel(int level) const;
};

}  // namespace cl
