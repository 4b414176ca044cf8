/*
 * Keeps points, coins and two float settings in fields over the settings store, with two different
 * policies. Coins and the total are loaded in Init and then served from memory, while Volume and
 * Restart go back to the store on each read. Saving writes the coins and the total together from
 * the fields, so the held coins must be current before anything saves.
 */
#include "state/game_manager.h"

#include "platform/engine/reflection.h"
#include "platform/store/settings_service.h"
#include "state/saved_keys.h"

namespace cl {

SettingsStore& GameManager::store() {
  return settings(engine());
}

void GameManager::Coins(int value) {
  // The field is set first because SavePoints_Coins writes what the fields hold.
  _Coins = value;
  SavePoints_Coins();
}

void GameManager::Points(int value) {
  _Points = value;
  // The total is the highest value seen, not a sum: with a total of 50, setting 70 raises it to 70
  // and saves, and setting 60 afterwards changes only _Points, which is not itself saved.
  if (value > _TotalPoints) {
    _TotalPoints = value;
    SavePoints_Coins();
  }
}

float GameManager::Volume() {
  _Volume = read(store(), keys::kSoundVolume);
  return _Volume;
}

void GameManager::Volume(float value) {
  _Volume = value;
  write(store(), keys::kSoundVolume, value);
}

float GameManager::Restart() {
  _Restart = read(store(), keys::kRestart);
  return _Restart;
}

void GameManager::Restart(float value) {
  _Restart = value;
  write(store(), keys::kRestart, value);
}

void GameManager::SavePoints_Coins() {
  write(store(), keys::kGameCoins, _Coins);
  write(store(), keys::kGameTotalPoints, _TotalPoints);
}

void GameManager::LoadPoints_Coins() {
  // The current value is passed as the fallback for a missing key.
  _Coins = read(store(), keys::kGameCoins, _Coins);
  _TotalPoints = read(store(), keys::kGameTotalPoints, _TotalPoints);
}

void GameManager::Init() {
  Singleton<GameManager>::Init();
  LoadPoints_Coins();
}

// Getter and setter share one name, so the casts select the overload to bind; TotalPoints has a
// single form and needs none.
void GameManager::reflect(TypeBuilder<GameManager>& type) {
  using Self = GameManager;
  type.field("_Points", &Self::_Points)
      .field("_TotalPoints", &Self::_TotalPoints)
      .field("_Coins", &Self::_Coins)
      .field("_Volume", &Self::_Volume)
      .field("_Restart", &Self::_Restart);
  // Property accessors go by get_X / set_X in data and on the console.
  type.method("get_Coins", static_cast<int (Self::*)()>(&Self::Coins))
      .method("set_Coins", static_cast<void (Self::*)(int)>(&Self::Coins))
      .method("get_Points", static_cast<int (Self::*)()>(&Self::Points))
      .method("set_Points", static_cast<void (Self::*)(int)>(&Self::Points))
      .method("get_TotalPoints", &Self::TotalPoints)
      .method("get_Volume", static_cast<float (Self::*)()>(&Self::Volume))
      .method("set_Volume", static_cast<void (Self::*)(float)>(&Self::Volume))
      .method("get_Restart", static_cast<float (Self::*)()>(&Self::Restart))
      .method("set_Restart", static_cast<void (Self::*)(float)>(&Self::Restart))
      .method("SavePoints_Coins", &Self::SavePoints_Coins)
      .method("LoadPoints_Coins", &Self::LoadPoints_Coins)
      .method("Init", &Self::Init);
}

}  // namespace cl
