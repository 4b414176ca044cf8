#pragma once

#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/assets.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/class_values.h"
#include "platform/engine/math.h"
#include "platform/engine/routine.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "vehicle/vehicle_condition_host.h"

namespace cl {

class SceneObject;
class TimeCounter;
struct IntKey;

// The play scene's hub. On creation it publishes itself in _instance, activates the vehicle
// chosen in the garage and aims the driving camera at it; on start it builds the level of the
// chosen play mode from content the scene already holds. Missions, doors, level ends and the
// fuel and damage behaviours reach panels, cameras, passengers and vehicles through it.
class GameController : public VehicleConditionHost {
 public:
  // The live controller of the play scene; none outside it.
  static inline ClassValue<Ref<GameController>> _instance{};

  // ---- level content ----
  Ref<SceneObject> Env;
  TransformRef LevelsMode;        // child i: Summer level i+1 (0 start, 1/2 passenger poses)
  TransformRef TimeLapMode;       // child i: Winter level i+1 (0 start, 1 shown after 0.05 s)
  TransformRef FreeMode;          // child 0: start pose
  TransformRef TrackPathParents;  // child i: route guide of Summer level i+1
  int LevelModeNo = 0;            // set by code: "LevelNoSummer" - 1
  int TimeLapModeNo = 0;          // set by code: "LevelNoWinter" - 1
  int currentCheckPoint = 0;      // set by code
  int totalCheckPoint = 0;        // set by code

  // ---- vehicles and cameras (per-vehicle arrays indexed by "VehicleNumber") ----
  std::vector<Ref<SceneObject>> Trucks;
  Ref<SceneObject> DriveCamera;
  std::vector<Ref<SceneObject>> Pick_Camera;
  Ref<SceneObject> minimapCam;
  std::vector<TransformRef> CutScenes;
  std::vector<Ref<SceneObject>> Jeep_river;

  // ---- panels and display ----
  Ref<SceneObject> PausePannel;
  Ref<SceneObject> CompletePannel;
  Ref<SceneObject> FailedPannel;
  Ref<SceneObject> MessagePannel;
  Ref<Text> Message_Text;  // carries the Auto_Typing behaviour
  Ref<SceneObject> CanvessTemp;
  Ref<SceneObject> Loading;
  Ref<SceneObject> LoadingPanel;
  Ref<SceneObject> TruckLoadPannel;
  Ref<SceneObject> InstructionPannel;
  Ref<SceneObject> DamgeFillPannel;
  Ref<SceneObject> FuelFillPannel;
  Ref<SceneObject> GearBoxRepair;
  Ref<SceneObject> Timers;
  Ref<TimeCounter> timerobj;  // set by code: the countdown on this object
  Ref<SceneObject> meterchange;
  Ref<SceneObject> FadeImage;
  Ref<SceneObject> PassangerStatisfactionBar;
  Ref<Image> Passanger_FillBar;
  Ref<Text> CoinsTextCounter;
  int TempPrice = 0;  // set by code
  Ref<Text> TotalRewardText;
  int totalreward = 0;  // set by code
  Ref<Button> ChangeMusicButton;
  Ref<SceneObject> pump;

  // ---- passengers, props, tutorial, audio, bookkeeping ----
  std::vector<Ref<SceneObject>> Passangers;  // two characters
  Ref<Animator> CarWashAni;
  Ref<Animator> CarWashAni2;
  std::vector<Ref<SceneObject>> TutorialButtons;
  Ref<SceneObject> MaskedImage;
  Ref<SceneObject> FullMaskedImage;
  std::vector<AssetRef<AudioClip>> MusicGroup;
  std::vector<Ref<AudioSource>> tempgameobject;  // set by code
  bool isCheck = false;                          // set by code
  Vec3 angles{0.0f};                             // set by code

  static void reflect(TypeBuilder<GameController>& t);

  void onCreate() override;
  void onStart() override;

  // Level setup and small operations.
  void TimeSet();
  void tessst();
  void AllSoundON();
  void AllSoundOff();
  void Display_Message(std::string str) override;
  void Tutorial_Handle();
  void ResetPosition(Transform* target);
  // Scene-bound form: the target's object path ("/Trucks/Bus0").
  void ResetPositionAt(std::string targetPath);
  void changem();
  void ControlHandle();
  void HornPlay();

  // Panels, pause and rewards.
  void GenericFuntctionGameController(std::string action);
  void AllPannelOff();
  void Reward2x();
  void SetCompleteReward();
  void ChangeMusic();

  // Level ends and checkpoints.
  void CheckPointFunct();
  void PassangerOut() override;

  // Station panels ("Cash" or "ADS").
  void OnFuelFillStation(std::string act);
  void OnDamgeFillStation(std::string act);

  // ---- helpers for the play scene's behaviours ----
  // Trucks["VehicleNumber"]; none when the saved number is outside the array.
  SceneObject* selectedVehicle() const override;
  int selectedIndex() const;
  // Freeze / release: the vehicle's rigid body kinematic or not. Nothing without one.
  static void freeze(SceneObject* vehicle);
  static void release(SceneObject* vehicle);
  void freezeSelected() { freeze(selectedVehicle()); }
  void releaseSelected() override { release(selectedVehicle()); }
  // The failure event of a water entry, a passenger thrown out or a wreck, by play mode:
  // "Fail"+FreeMode, "FailummerLevel"+LevelNoSummer, none in a Winter level.
  void sendFailureEvent() override;
  // What the vehicles' fuel and damage ask of the scene.
  void showPanel(Panel panel, bool shown) override;
  bool passengerAboard() const override;
  Image* passengerSatisfaction() const override { return Passanger_FillBar.get(); }
  void completeSummerMission(SceneObject& vehicle) override;
  // The player asked the device to keep its screen on for this scene.
  bool keepsScreenOn() const { return keepScreenOn_; }

 private:
  Routine LoadingFun(std::string SceneName);
  Routine LoadingFunWithCampaignAds(std::string SceneName);
  Routine UpdatePrice(int price);

  // "X"+FreeMode in free mode, "Y"+LevelNoSummer in a Summer level, nothing in a Winter level.
  void sendModeEvent(const char* freeName, const char* summerName);
  void setSoundsEnabled(bool enabled);
  // A saved level number outside the scene's `levels` of that set is written as 1.
  void correctLevelNumber(const IntKey& key, int levels, const char* set);
  void openStorePage();

  bool keepScreenOn_ = false;
};

}  // namespace cl
