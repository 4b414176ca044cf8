/*
 * Runs a play session from the scene's creation to the next scene load. onCreate corrects the
 * saved vehicle, mode and level numbers, and onStart builds the chosen mode from them. After that,
 * buttons, stations and checkpoints come in as calls that show or hide panels, freeze or release
 * the selected vehicle, and stop or restart game time. Progress passes between scenes through the
 * settings store: an action writes the next level number, a loading routine swaps the scene, and
 * the new controller reads the number back.
 */
#include "play/game_controller.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "platform/packages/vehicle/driving_camera.h"
#include "platform/packages/vehicle/vehicle_controller.h"
#include "platform/physics/rigid_body.h"
#include "platform/services/ads_gate.h"
#include "platform/services/application_services.h"
#include "platform/store/settings_service.h"
#include "platform/ui/rect_transform.h"
#include "play/analytics.h"
#include "play/auto_typing.h"
#include "play/check_points_script.h"
#include "play/door_handler.h"
#include "play/mission_handler.h"
#include "play/play_util.h"
#include "play/time_counter.h"
#include "state/level_rules.h"
#include "state/play_mode.h"
#include "state/saved_keys.h"
#include "state/sound_manager.h"
#include "state/store_page.h"
#include "vehicle/fuel_system.h"

namespace cl {

using play::childOf;
using play::entry;
using play::show;

// The registered names need not match the C++ ones: "ResetPosition" leads to ResetPositionAt,
// which takes an object path instead of a Transform. "tessst" must stay registered, because
// onStart schedules it by that name.
void GameController::reflect(TypeBuilder<GameController>& t) {
  t.field("Env", &GameController::Env)
      .field("LevelsMode", &GameController::LevelsMode)
      .field("TimeLapMode", &GameController::TimeLapMode)
      .field("FreeMode", &GameController::FreeMode)
      .field("TrackPathParents", &GameController::TrackPathParents)
      .field("LevelModeNo", &GameController::LevelModeNo)
      .field("TimeLapModeNo", &GameController::TimeLapModeNo)
      .field("currentCheckPoint", &GameController::currentCheckPoint)
      .field("totalCheckPoint", &GameController::totalCheckPoint)
      .field("Trucks", &GameController::Trucks)
      .field("DriveCamera", &GameController::DriveCamera)
      .field("Pick_Camera", &GameController::Pick_Camera)
      .field("minimapCam", &GameController::minimapCam)
      .field("CutScenes", &GameController::CutScenes)
      .field("Jeep_river", &GameController::Jeep_river)
      .field("PausePannel", &GameController::PausePannel)
      .field("CompletePannel", &GameController::CompletePannel)
      .field("FailedPannel", &GameController::FailedPannel)
      .field("MessagePannel", &GameController::MessagePannel)
      .field("Message_Text", &GameController::Message_Text)
      .field("CanvessTemp", &GameController::CanvessTemp)
      .field("Loading", &GameController::Loading)
      .field("LoadingPanel", &GameController::LoadingPanel)
      .field("TruckLoadPannel", &GameController::TruckLoadPannel)
      .field("InstructionPannel", &GameController::InstructionPannel)
      .field("DamgeFillPannel", &GameController::DamgeFillPannel)
      .field("FuelFillPannel", &GameController::FuelFillPannel)
      .field("GearBoxRepair", &GameController::GearBoxRepair)
      .field("Timers", &GameController::Timers)
      .field("timerobj", &GameController::timerobj)
      .field("meterchange", &GameController::meterchange)
      .field("FadeImage", &GameController::FadeImage)
      .field("PassangerStatisfactionBar", &GameController::PassangerStatisfactionBar)
      .field("Passanger_FillBar", &GameController::Passanger_FillBar)
      .field("CoinsTextCounter", &GameController::CoinsTextCounter)
      .field("TempPrice", &GameController::TempPrice)
      .field("TotalRewardText", &GameController::TotalRewardText)
      .field("totalreward", &GameController::totalreward)
      .field("ChangeMusicButton", &GameController::ChangeMusicButton)
      .field("pump", &GameController::pump)
      .field("Passangers", &GameController::Passangers)
      .field("CarWashAni", &GameController::CarWashAni)
      .field("CarWashAni2", &GameController::CarWashAni2)
      .field("TutorialButtons", &GameController::TutorialButtons)
      .field("MaskedImage", &GameController::MaskedImage)
      .field("FullMaskedImage", &GameController::FullMaskedImage)
      .field("MusicGroup", &GameController::MusicGroup)
      .field("tempgameobject", &GameController::tempgameobject)
      .field("isCheck", &GameController::isCheck)
      .field("angles", &GameController::angles)
      .method("TimeSet", &GameController::TimeSet)
      .method("tessst", &GameController::tessst)
      .method("AllSoundON", &GameController::AllSoundON)
      .method("AllSoundOff", &GameController::AllSoundOff)
      .method("Display_Message", &GameController::Display_Message)
      .method("Tutorial_Handle", &GameController::Tutorial_Handle)
      .method("ResetPosition", &GameController::ResetPositionAt)
      .method("changem", &GameController::changem)
      .method("ControlHandle", &GameController::ControlHandle)
      .method("HornPlay", &GameController::HornPlay)
      .method("GenericFuntctionGameController", &GameController::GenericFuntctionGameController)
      .method("AllPannelOff", &GameController::AllPannelOff)
      .method("Reward2x", &GameController::Reward2x)
      .method("SetCompleteReward", &GameController::SetCompleteReward)
      .method("ChangeMusic", &GameController::ChangeMusic)
      .method("CheckPointFunct", &GameController::CheckPointFunct)
      .method("PassangerOut", &GameController::PassangerOut)
      .method("OnFuelFillStation", &GameController::OnFuelFillStation)
      .method("OnDamgeFillStation", &GameController::OnDamgeFillStation)
      .method("keepsScreenOn", &GameController::keepsScreenOn);
}

namespace {

// Does nothing when either side is missing, so a level without a start pose leaves the vehicle
// where the scene put it.
void placeAt(SceneObject* vehicle, Transform* pose) {
  if (!vehicle || !pose) return;
  vehicle->transform().setPosition(pose->position());
  vehicle->transform().setRotation(pose->rotation());
}

void clickSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->ButtonSound();
}

// A missing parent counts as zero levels, which makes correctLevelNumber reject any saved number
// and fall back to 1.
int childCount(const TransformRef& t) {
  return t ? static_cast<int>(t->childCount()) : 0;
}

}  // namespace

// ---- creation and start ------------------------------------------------------------------

void GameController::onCreate() {
  // Both references are published in onCreate, before the vehicles start, so that code running in
  // a vehicle's start already finds this controller.
  _instance = Ref<GameController>(this);
  current = Ref<VehicleConditionHost>(this);
  // Game time runs from the scene's creation: the vehicles start before this controller does,
  // and a level that fails in its vehicle's start (an empty restored tank) must stay stopped.
  engine().setTimeScale(1.0f);
  SettingsStore& s = settings(engine());

  // Saved values come from earlier runs and other builds; a number that addresses no content
  // is corrected alone (the first vehicle, level 1 of its set) instead of reaching past the
  // scene's arrays, and every other saved choice stays as it is.
  const int vehicle = read(s, keys::kVehicleNumber);
  // With three vehicles the numbers 0 to 2 are accepted; -1 and 3 are replaced by 0.
  if (vehicle < 0 || vehicle >= static_cast<int>(Trucks.size())) {
    log().error("GameController: saved VehicleNumber " + std::to_string(vehicle) +
                " is not a vehicle of this scene (" + std::to_string(Trucks.size()) +
                "); starting with vehicle 0");
    write(s, keys::kVehicleNumber, 0);
  }
  // The mode is settled before the level numbers are checked, so a session that falls back to
  // Summer also gets its Summer level number checked.
  if (!PlayMode::valid(PlayMode::DecisionValue)) {
    log().error("GameController: play mode " + std::to_string(PlayMode::DecisionValue) +
                " is unknown; starting a Summer level");
    PlayMode::DecisionValue = PlayMode::kSummer;
  }
  if (PlayMode::DecisionValue == PlayMode::kSummer)
    correctLevelNumber(keys::kLevelNoSummer, childCount(LevelsMode), "Summer");
  else if (PlayMode::DecisionValue == PlayMode::kWinter)
    correctLevelNumber(keys::kLevelNoWinter, childCount(TimeLapMode), "Winter");

  // Saved level numbers start at 1 and child indices at 0: saved level 3 becomes index 2. Only the
  // number of the mode being played was checked above, so the other index may address no child;
  // childOf then gives null.
  LevelModeNo = read(s, keys::kLevelNoSummer) - 1;
  TimeLapModeNo = read(s, keys::kLevelNoWinter) - 1;
  show(Env, true);
  SceneObject* truck = selectedVehicle();
  show(truck, true);
  // The camera follows the saved vehicle, so its target has to be set again in each new scene.
  if (SceneObject* cam = DriveCamera.get(); cam && truck)
    if (auto* follow = cam->getComponent<DrivingCamera>())
      follow->setTarget(truck->getComponent<VehicleController>());
}

// Accepts 1 to levels inclusive. With 20 levels, 20 stands, while 0 and 21 are logged and
// overwritten with 1, so the store is right for later reads too.
void GameController::correctLevelNumber(const IntKey& key, int levels, const char* set) {
  SettingsStore& s = settings(engine());
  const int level = read(s, key);
  if (level >= 1 && level <= levels) return;
  log().error(std::string("GameController: saved ") + key.name + " " + std::to_string(level) +
              " is not a " + set + " level of this scene; starting " + set + " level 1");
  write(s, key, 1);
}

void GameController::onStart() {
  // Replaces whatever the scene data set in timerobj with the TimeCounter on this object, or with
  // none if it has no such component.
  timerobj = Ref<TimeCounter>(object().getComponent<TimeCounter>());
  keepScreenOn_ = true;
  ApplicationServices::of(engine()).setScreenNeverSleeps(true);

  SettingsStore& s = settings(engine());
  // Only a Summer level object has markers; free mode on a fresh install has none to count.
  totalCheckPoint = 0;
  // CheckPointFunct walks the same level's chain and stops at this count, so both must look up the
  // level by LevelModeNo.
  if (Transform* level = childOf(LevelsMode, LevelModeNo))
    if (auto* chain = level->object().getComponent<CheckPointsScript>())
      totalCheckPoint = static_cast<int>(chain->check_Points.size());

  const int v = selectedIndex();
  SceneObject* truck = selectedVehicle();
  switch (static_cast<int>(PlayMode::DecisionValue)) {
    case PlayMode::kFree: {
      sendAnalyticsEvent(engine(), "FreeModePlay");
      if (FreeMode) FreeMode->object().setActive(true);
      // Child 0 of the mode or level object is the vehicle's start pose; the Winter and Summer
      // cases follow the same layout.
      placeAt(truck, childOf(FreeMode, 0));
      show(CanvessTemp, false);
      // Each vehicle has its own cut scene entry, and child 0 of it is what plays.
      // DoorHandler::EndAnimation_CutScene later brings back the controls, the cameras and the
      // Jeep_river entry hidden here.
      if (Transform* cut = childOf(entry(CutScenes, v), 0)) cut->object().setActive(true);
      show(entry(Jeep_river, v), false);
      break;
    }
    case PlayMode::kWinter: {
      if (TimeLapMode) TimeLapMode->object().setActive(true);
      Transform* level = childOf(TimeLapMode, TimeLapModeNo);
      if (level) level->object().setActive(true);
      sendAnalyticsEvent(engine(), "FreeModePlay");
      placeAt(truck, childOf(level, 0));
      show(Timers, true);
      if (TimeCounter* timer = timerobj.get()) timer->setEnabled(true);
      // Sets the countdown for this level on the timer that was just enabled; it reads timerobj,
      // so the lookup at the top of onStart has to come first.
      TimeSet();
      show(CanvessTemp, false);
      freeze(truck);
      // Shows child 1 of the level 0.05 s later, by which time this start pass is over.
      invoke("tessst", 0.05f);
      break;
    }
    case PlayMode::kSummer: {
      if (LevelsMode) LevelsMode->object().setActive(true);
      Transform* level = childOf(LevelsMode, LevelModeNo);
      if (level) level->object().setActive(true);
      const int n = read(s, keys::kLevelNoSummer);
      sendAnalyticsEvent(engine(), "SummerModePlay", n);
      placeAt(truck, childOf(level, 0));
      // The level number's parity picks the passenger. PassangerOut makes the same choice again to
      // find the one in play, so the two expressions must stay alike.
      if (SceneObject* first = entry(Passangers, play::parity(n))) {
        first->setActive(true);
        // In a Summer level child 1 holds the passenger's pose, next to the vehicle's in child 0.
        // Without it the passenger is shown where the scene has it.
        if (Transform* pose = childOf(level, 1)) {
          first->transform().setRotation(pose->rotation());
          first->transform().setPosition(pose->position());
        }
      }
      show(CanvessTemp, false);
      show(DriveCamera, false);
      if (Transform* cut = childOf(entry(CutScenes, v), 0)) cut->object().setActive(true);
      show(entry(Jeep_river, v), false);
      // Index 2 is Summer level 3. Child 0 of the vehicle is the object that cargo_stand uses as
      // the cargo holder.
      if (LevelModeNo == 2 && truck)
        if (Transform* child0 = childOf(&truck->transform(), 0)) child0->object().setActive(true);
      break;
    }
    default:
      break;
  }

  // Only the first tutorial button is left showing; each call of Tutorial_Handle then reveals one
  // more.
  if (LevelModeNo == 0) {
    for (std::size_t i = 1; i < TutorialButtons.size(); ++i) show(TutorialButtons[i], false);
    show(MaskedImage, true);
    show(FullMaskedImage, true);
  }
  AllSoundON();
}

// ---- level setup and small operations --------------------------------------------------------

void GameController::TimeSet() {
  TimeCounter* timer = timerobj.get();
  // The countdown belongs to Winter alone; other modes leave the timer's values as they are.
  if (!timer || PlayMode::DecisionValue != PlayMode::kWinter) return;
  int minutes = 0, seconds = 0;
  // The rules count levels from 1, hence the + 1. When they have no countdown for the level, the
  // timer keeps the time from the scene data.
  if (level_rules::winterCountdown(TimeLapModeNo + 1, minutes, seconds)) {
    timer->Minutes = static_cast<float>(minutes);
    timer->Seconds = static_cast<float>(seconds);
  }
}

void GameController::tessst() {
  // Free mode has no level object and returns early; for the other two modes child 1 of the
  // current level is activated.
  Transform* level = nullptr;
  if (PlayMode::DecisionValue == PlayMode::kWinter)
    level = childOf(TimeLapMode, TimeLapModeNo);
  else if (PlayMode::DecisionValue == PlayMode::kSummer)
    level = childOf(LevelsMode, LevelModeNo);
  else
    return;
  if (Transform* child = childOf(level, 1)) child->object().setActive(true);
}

void GameController::setSoundsEnabled(bool enabled) {
  // The list is rebuilt on each call, so sources added since the last one are included. The switch
  // covers all the sources found: one that was disabled on its own comes back on with AllSoundON.
  tempgameobject.clear();
  for (AudioSource* source : engine().findObjectsOfType<AudioSource>())
    tempgameobject.emplace_back(source);
  for (const Ref<AudioSource>& source : tempgameobject)
    if (AudioSource* s = source.get()) s->setEnabled(enabled);
}

void GameController::AllSoundON() {
  setSoundsEnabled(true);
}

void GameController::AllSoundOff() {
  setSoundsEnabled(false);
}

void GameController::Display_Message(std::string str) {
  // The panel opens here and is closed by Auto_Typing once the text has been typed, so callers do
  // not hide it themselves.
  show(MessagePannel, true);
  Text* text = Message_Text.get();
  Auto_Typing* typing = text ? text->object().getComponent<Auto_Typing>() : nullptr;
  if (!typing) {
    log().error("GameController.Display_Message: Message_Text has no Auto_Typing");
    return;
  }
  // S must be set before sStart, which takes its copy of the message from it.
  typing->S = std::move(str);
  typing->sStart();
}

void GameController::Tutorial_Handle() {
  // The tutorial belongs to level 1; calls during later levels change nothing.
  if (read(settings(engine()), keys::kLevelNoSummer) != 1) return;
  const int last = static_cast<int>(TutorialButtons.size()) - 1;
  // Reveals the first hidden button after button 0 and returns. With four buttons and only the
  // first showing, three calls reveal 1, 2 and 3, moving the highlight to each. The fourth call
  // finds the last one active, hides both masks and reveals nothing.
  for (int i = 0; i < last; ++i) {
    SceneObject* lastButton = entry(TutorialButtons, last);
    if (lastButton && lastButton->activeSelf()) {
      show(MaskedImage, false);
      show(FullMaskedImage, false);
    }
    SceneObject* next = entry(TutorialButtons, i + 1);
    if (next && !next->activeSelf()) {
      if (SceneObject* mask = MaskedImage.get()) {
        // Size first: setting a rect's size re-places its transform from the layout.
        if (auto* highlight = mask->getComponent<RectTransform>())
          if (auto* rect = next->getComponent<RectTransform>())
            highlight->setSizeDelta(rect->size());
        mask->transform().setPosition(next->transform().position());
      }
      next->setActive(true);
      return;
    }
  }
}

void GameController::ResetPosition(Transform* target) {
  if (!target) return;
  Vec3 e = target->eulerAngles();
  // Clears the z angle and keeps the other two: (10, 90, 180) becomes (10, 90, 0). Despite the
  // method's name the position is not touched.
  angles = Vec3(e.x, e.y, 0.0f);
  target->setEulerAngles(angles);
}

void GameController::ResetPositionAt(std::string targetPath) {
  SceneObject* target = engine().find(targetPath);
  if (!target) {
    log().error("GameController.ResetPosition: no object at \"" + targetPath + "\"");
    return;
  }
  ResetPosition(&target->transform());
}

void GameController::changem() {
  if (SceneObject* m = meterchange.get()) m->setActive(!m->activeSelf());
}

void GameController::ControlHandle() {
  // Game time stays stopped until something sets the scale again, as Resume, Restart, MainMenu,
  // Next and LoadingFun do.
  engine().setTimeScale(0.0f);
}

void GameController::HornPlay() {}

// ---- helpers ------------------------------------------------------------------------------

int GameController::selectedIndex() const {
  return read(settings(engine()), keys::kVehicleNumber);
}

SceneObject* GameController::selectedVehicle() const {
  // Null when the saved number has no entry in Trucks, so callers must test the result or pass it
  // to a helper that does.
  return entry(Trucks, selectedIndex());
}

// A kinematic body ignores forces, so the vehicle holds still while a panel or station has the
// player. Calls are not counted: one release undoes any number of freezes.
void GameController::freeze(SceneObject* vehicle) {
  if (!vehicle) return;
  if (auto* body = vehicle->getComponent<RigidBody>()) body->setKinematic(true);
}

void GameController::release(SceneObject* vehicle) {
  if (!vehicle) return;
  if (auto* body = vehicle->getComponent<RigidBody>()) body->setKinematic(false);
}

// Free mode reports its own saved number and Summer its level number; a Winter failure sends no
// event from here.
void GameController::sendFailureEvent() {
  SettingsStore& s = settings(engine());
  if (PlayMode::DecisionValue == PlayMode::kFree)
    sendAnalyticsEvent(engine(), "Fail", read(s, keys::kFreeMode));
  else if (PlayMode::DecisionValue == PlayMode::kSummer)
    sendAnalyticsEvent(engine(), "FailummerLevel", read(s, keys::kLevelNoSummer));
}

void GameController::showPanel(Panel panel, bool shown) {
  // Without a default case, a compiler with switch warnings on can point out a new Panel value
  // that has no branch here.
  switch (panel) {
    case Panel::FuelFill:
      return show(FuelFillPannel, shown);
    case Panel::DamgeFill:
      return show(DamgeFillPannel, shown);
    case Panel::Pump:
      return show(pump, shown);
    case Panel::Controls:
      return show(CanvessTemp, shown);
    case Panel::GearBoxRepair:
      return show(GearBoxRepair, shown);
    case Panel::Failed:
      return show(FailedPannel, shown);
    case Panel::Complete:
      return show(CompletePannel, shown);
    case Panel::Loading:
      return show(Loading, shown);
  }
}

bool GameController::passengerAboard() const {
  return DoorHandler::passenger_flag;
}

void GameController::completeSummerMission(SceneObject& vehicle) {
  // Completion is handed to the vehicle's own MissionHandler; a vehicle without one is left alone.
  if (MissionHandler* mission = vehicle.getComponent<MissionHandler>())
    mission->LevelCompleteSummer();
}

// Winter sends nothing, so callers need not test the mode before calling.
void GameController::sendModeEvent(const char* freeName, const char* summerName) {
  SettingsStore& s = settings(engine());
  if (PlayMode::DecisionValue == PlayMode::kFree)
    sendAnalyticsEvent(engine(), freeName, read(s, keys::kFreeMode));
  else if (PlayMode::DecisionValue == PlayMode::kSummer)
    sendAnalyticsEvent(engine(), summerName, read(s, keys::kLevelNoSummer));
}

// ---- panels, pause and rewards ---------------------------------------------------------------

void GameController::GenericFuntctionGameController(std::string action) {
  // The action strings must match exactly, case included. One that matches no branch changes
  // nothing, but still plays the click sound at the end.
  SettingsStore& s = settings(engine());
  const int mode = PlayMode::DecisionValue;
  if (action == "Pause") {
    sendModeEvent("Pause", "PauseSummerLevel");
    AllSoundOff();
    // Marks that the game is paused, which Restart reads to tell a restart from the pause panel
    // from one after a finished level.
    isCheck = true;
    freezeSelected();
    if (TimeCounter* timer = timerobj.get()) timer->check = false;
    show(PausePannel, true);
    // Resume has to undo each of these steps: sounds, frozen vehicle, isCheck, panel and time
    // scale. A new step in one branch needs its counterpart in the other.
    engine().setTimeScale(0.0f);
  } else if (action == "Resume") {
    sendModeEvent("Resume", "ResumeSummerLevel");
    AllSoundON();
    releaseSelected();
    // Pause clears the timer's check in all modes, but only Winter plays against the countdown, so
    // only there is it set and the clock started again.
    if (mode == PlayMode::kWinter)
      if (TimeCounter* timer = timerobj.get()) {
        timer->check = true;
        timer->StartTime();
      }
    isCheck = false;
    show(PausePannel, false);
    engine().setTimeScale(1.0f);
  } else if (action == "Restart") {
    AllPannelOff();
    sendModeEvent("Restart", "RestartSummerLevel");
    engine().setTimeScale(1.0f);
    // Written only when the restart comes from a pause; from the complete or failed panel isCheck
    // is normally false and the saved value stays as it was.
    if (isCheck) write(s, keys::kGameRestart, 1);
    startRoutine(LoadingFunWithCampaignAds("GamePlay"));
  } else if (action == "MainMenu") {
    AllPannelOff();
    sendModeEvent("MainMenu", "MainMenuSummerLevel");
    engine().setTimeScale(1.0f);
    startRoutine(LoadingFun("MainMenu"));
  } else if (action == "Next") {
    engine().setTimeScale(1.0f);
    AllPannelOff();
    if (mode == PlayMode::kWinter) {
      const int w = read(s, keys::kLevelNoWinter);
      // After the last Winter level the saved number is left alone and the main menu loads. Before
      // it, the number goes up by one and the same scene is loaded again.
      if (w >= level_rules::kWinterMissionLastLevel) {
        startRoutine(LoadingFun("MainMenu"));
      } else {
        write(s, keys::kLevelNoWinter, w + 1);
        startRoutine(LoadingFunWithCampaignAds("GamePlay"));
      }
    } else if (mode == PlayMode::kSummer) {
      const int n = read(s, keys::kLevelNoSummer);
      if (n < level_rules::kSummerLastLevel) {
        // Must be written before the scene is swapped: the next level is the same "GamePlay"
        // scene, and its controller picks the level from this number in onCreate.
        write(s, keys::kLevelNoSummer, n + 1);
        startRoutine(LoadingFunWithCampaignAds("GamePlay"));
      } else {
        startRoutine(LoadingFun("MainMenu"));
      }
      // Read after the write above, so the event carries the level being entered: finishing level
      // 4 reports 5. After the last level nothing was written and that level's own number is sent.
      sendAnalyticsEvent(engine(), "NextSummerLevel", read(s, keys::kLevelNoSummer));
    }
  } else if (action == "RateUs") {
    openStorePage();
  }
  clickSound();
}

void GameController::openStorePage() {
  ApplicationServices::of(engine()).openUrl(storePageUrl(), "GameController");
}

void GameController::AllPannelOff() {
  show(PausePannel, false);
  show(CompletePannel, false);
  show(FailedPannel, false);
}

// The name is taken by value because the routine outlives the call that started it and needs its
// own copy across the wait.
Routine GameController::LoadingFun(std::string SceneName) {
  // Pause and the end of the reward count leave game time at zero and Pause leaves the sounds off;
  // both are restored before the loading panel shows.
  engine().setTimeScale(1.0f);
  AllSoundON();
  show(LoadingPanel, true);
  // Parsed on a worker while the loading panel shows; swapped in once its time is up. The
  // time is real: a count-up still running on the complete panel stops game time when it
  // ends, and the player must not be left on the loading panel for it.
  std::shared_ptr<SceneLoad> load = engine().loadSceneAsync(SceneName);
  // Held back before the wait starts, so a load that finishes early cannot replace the scene while
  // the panel still has time to run.
  load->allowActivation = false;
  co_await waitRealSeconds(1.5f);
  load->allowActivation = true;
}

Routine GameController::LoadingFunWithCampaignAds(std::string SceneName) {
  // Without a campaign ad ready, this goes straight on to LoadingFun. With one, the scene can
  // activate after 3.5 s of real time at the earliest, 2.0 s here and 1.5 s there, instead of 1.5
  // s.
  if (AdsGate* ads = AdsGate::campaignReady(engine())) {
    ads->showLoadingScreen();
    co_await waitRealSeconds(2.0f);
    // The gate may have gone while the curtain was up; then the level goes on without an ad.
    if (AdsGate* still = AdsGate::of(engine()); still && still->controllerExists())
      still->ShowInterstitial();
  }
  startRoutine(LoadingFun(SceneName));
}

void GameController::Reward2x() {
  totalreward *= 2;
  if (Text* text = TotalRewardText.get()) text->setText(std::to_string(totalreward));
  SettingsStore& s = settings(engine());
  write(s, keys::kGameCoins, read(s, keys::kGameCoins) + totalreward);
  sendAnalyticsEvent(engine(), "Reward2x");
}

void GameController::SetCompleteReward() {
  // The routine only animates the counter; the coins are saved below at once, so leaving the panel
  // before the count ends loses nothing. The two amounts of 300 must be kept equal.
  startRoutine(UpdatePrice(300));
  SettingsStore& s = settings(engine());
  write(s, keys::kGameCoins, read(s, keys::kGameCoins) + 300);
}

Routine GameController::UpdatePrice(int price) {
  // Each step waits for the end of a frame, adds 10 and starts the next step as a new routine.
  // From 0, a price of 300 takes 30 steps; the 31st pass resets TempPrice for the next count and
  // stops game time. A price that is no multiple of 10 ends above it: 295 shows 300.
  co_await waitEndOfFrame();
  if (TempPrice < price) {
    TempPrice += 10;
    if (Text* text = CoinsTextCounter.get()) text->setText(std::to_string(TempPrice));
    startRoutine(UpdatePrice(price));
    clickSound();
  } else {
    TempPrice = 0;
    engine().setTimeScale(0.0f);
  }
}

void GameController::ChangeMusic() {
  SettingsStore& s = settings(engine());
  if (!has(s, keys::kIndex)) write(s, keys::kIndex, 0);
  const int index = read(s, keys::kIndex);
  const int count = static_cast<int>(MusicGroup.size());
  // Also covers an empty MusicGroup, where count is 0 and no index passes.
  if (index < 0 || index >= count) return;
  // Wraps at the end: with three clips the index goes 0, 1, 2, 0. The new index is saved even when
  // no music source is there to play it.
  const int next = index + 1 == count ? 0 : index + 1;
  write(s, keys::kIndex, next);
  if (SoundManager* sound = SoundManager::Instance())
    if (AudioSource* music = sound->Music_Audio_Source.get()) {
      music->setClip(MusicGroup[static_cast<std::size_t>(next)]);
      music->play();
    }
}

// ---- level ends and checkpoints ----------------------------------------------------------

void GameController::CheckPointFunct() {
  Transform* level = childOf(LevelsMode, LevelModeNo);
  auto* chain = level ? level->object().getComponent<CheckPointsScript>() : nullptr;
  // Past the last marker there is nothing to hide or show; the chain stays finished.
  if (!chain || currentCheckPoint >= totalCheckPoint) return;
  // With three markers the first call hides marker 0 and shows 1. The third hides marker 2, raises
  // the count to 3 and shows nothing; later calls return above.
  show(entry(chain->check_Points, currentCheckPoint), false);
  ++currentCheckPoint;
  if (currentCheckPoint < totalCheckPoint)
    show(entry(chain->check_Points, currentCheckPoint), true);
}

void GameController::PassangerOut() {
  freezeSelected();
  const int n = read(settings(engine()), keys::kLevelNoSummer);
  if (SceneObject* passenger = entry(Passangers, play::parity(n)))
    if (auto* animator = passenger->getComponentInChildren<Animator>(true))
      animator->setBool("Exit", true);
  show(CanvessTemp, false);
  sendFailureEvent();
  show(FailedPannel, true);
  // Comes last, after the failed panel is up; game time then stands still until a panel action
  // such as Restart or MainMenu sets it running.
  engine().setTimeScale(0.0f);
}

// ---- stations --------------------------------------------------------------------------------

namespace {
FuelSystem* fuelSystemOf(SceneObject* vehicle) {
  return vehicle ? vehicle->getComponent<FuelSystem>() : nullptr;
}
}  // namespace

void GameController::OnFuelFillStation(std::string act) {
  const int coins = read(settings(engine()), keys::kGameCoins);
  SceneObject* truck = selectedVehicle();
  FuelSystem* fuel = fuelSystemOf(truck);
  auto fill = [&](const char* kind) {
    if (fuel) fuel->FuelFill(kind);
  };
  // Paying needs at least one coin. A refused player gets the message, a released vehicle and the
  // controls back, so the drive can go on; "ADS" does not look at the coins.
  if (act == "Cash" && coins < 1) {
    Display_Message("Not Enough Coins");
    release(truck);
    show(CanvessTemp, true);
  } else if (act == "Cash") {
    show(CanvessTemp, false);
    fill("Cash");
    freeze(truck);
  } else if (act == "ADS") {
    show(CanvessTemp, false);
    freeze(truck);
    fill("ADS");
  }
}

void GameController::OnDamgeFillStation(std::string act) {
  const int coins = read(settings(engine()), keys::kGameCoins);
  SceneObject* truck = selectedVehicle();
  // The refusal closes the station's panel as well as releasing the vehicle, since the player
  // stays in the level without a repair.
  if (act == "Cash" && coins < 1) {
    Display_Message("Not Enough Coins");
    release(truck);
    show(DamgeFillPannel, false);
  } else if (act == "Cash" || act == "ADS") {
    show(CanvessTemp, false);
    // FuelSystem receives act unchanged and tells payment by coins from payment by ad; this method
    // only checks the balance and deducts nothing itself.
    if (FuelSystem* fuel = fuelSystemOf(truck)) fuel->DamgeFill(act);
    freeze(truck);
    show(DamgeFillPannel, false);
  } else {
    // Any other string, such as one from a close button, only dismisses the panel.
    // OnFuelFillStation, by contrast, ignores strings it does not know.
    show(DamgeFillPannel, false);
  }
}

}  // namespace cl
