#pragma once

#include "platform/engine/type_registry.h"
#include "state/singleton.h"

namespace cl {

class SettingsStore;

// The run-wide holder of the coin balance over the saved state. The balance is a cache: code
// that writes "Game_Coins" directly expects readers to call LoadPoints_Coins() first.
// Properties are X() to read and X(value) to write.
class GameManager : public Singleton<GameManager> {
 public:
  int _Points = 0;
  int _TotalPoints = 0;
  int _Coins = 0;
  float _Volume = 0.0f;
  float _Restart = 0.0f;

  // As held; does not read the store.
  int Coins() { return _Coins; }
  void Coins(int value);
  int Points() { return _Points; }
  // Saves only when the value raises the total.
  void Points(int value);
  int TotalPoints() { return _TotalPoints; }
  // Read from the store on every get, 1.0 when absent; written at once on set.
  float Volume();
  void Volume(float value);
  float Restart();
  void Restart(float value);

  void SavePoints_Coins();
  // An absent key leaves the in-memory value as it is.
  void LoadPoints_Coins();
  void Init() override;

  static void reflect(TypeBuilder<GameManager>& type);

 private:
  SettingsStore& store();
};

}  // namespace cl
