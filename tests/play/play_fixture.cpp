/*
 * Builds a play scene in code and starts the game controller on it. The constructor prepares a
 * temporary asset folder, and newRun() puts a new engine with the game installed on top of it.
 * start() stores the saved choices, has build() create and wire the objects, and then runs one
 * frame, so a test begins with the state just after that frame. The remaining helpers read this
 * state back, mostly by object path, so the names and the child order chosen in build() are part
 * of what the tests rely on.
 */
#include "play_fixture.h"

#include <fstream>
#include <random>
#include <stdexcept>

#include "app/installation.h"
#include "platform/audio/audio_system.h"
#include "platform/services/analytics_log.h"
#include "platform/ui/text.h"
#include "state/play_mode.h"

namespace cl::test {

namespace fs = std::filesystem;

PlayTest::PlayTest() {
  // Stand-in scenes beside the real assets, so that leaving the play scene can be watched.
  std::random_device rd;
  assetRoot = fs::temp_directory_path() / ("coachline_play_" + std::to_string(rd()));
  fs::create_directories(assetRoot / "scenes");
  // The other asset entries are linked, not copied. "scenes" is skipped because a real folder of
  // that name was just created here, and making a link over it would throw.
  for (const auto& e : fs::directory_iterator(COACHLINE_ASSET_DIR))
    if (e.path().filename() != "scenes")
      fs::create_directory_symlink(e.path(), assetRoot / e.path().filename());
  // Each scene holds one object named after it, for example "GamePlayMarker", which tells a test
  // which scene was loaded.
  for (const char* name : {"GamePlay", "MainMenu"})
    std::ofstream(assetRoot / "scenes" / (std::string(name) + ".json"))
        << R"({"objects": [{"name": ")" << name << R"(Marker"}]})";
  newRun();
}

void PlayTest::newRun() {
  // The controller belongs to the engine about to be replaced, so the pointer is cleared first and
  // stays null until build() sets it again.
  gc = nullptr;
  newEngine(assetRoot);
  installGame(engine(), GameSetup{});
}

PlayTest::~PlayTest() {
  // The engine goes first, while the folder it was given still exists. Removing the folder deletes
  // the links themselves and not the assets they lead to, and the error code keeps a failed
  // removal from throwing out of a destructor.
  engine_.reset();
  std::error_code ec;
  fs::remove_all(assetRoot, ec);
}

SceneObject* PlayTest::make(const std::string& name, SceneObject* parent, bool active) {
  SceneObject* o = engine().createObject(name, parent);
  o->setActive(active);
  return o;
}

SceneObject& PlayTest::at(const std::string& path) {
  SceneObject* o = engine().find(path);
  // Throwing ends the test at once with the path in the message, so callers can use the reference
  // without a check.
  if (!o) throw std::runtime_error("no object " + path);
  return *o;
}

bool PlayTest::frozen(int bus) {
  return at("/Bus" + std::to_string(bus)).getComponent<RigidBody>()->isKinematic;
}

std::vector<std::string> PlayTest::events() const {
  return AnalyticsLog::of(*engine_).names(AnalyticsSink::Engine);
}

int PlayTest::played(const std::string& clip) const {
  int n = 0;
  // The comparison yields 0 or 1, so the sum counts the matching entries.
  for (const auto& p : engine_->subsystem<AudioSystem>()->played()) n += p.clip == clip;
  return n;
}

std::string PlayTest::strip() const {
  SceneObject* o = engine_->find("/Message/MessageText");
  return o ? o->getComponent<Text>()->text : std::string();
}

void PlayTest::call(Component& c, const std::string& operation, Arg arg) {
  std::string error;
  // A failed assertion here returns from this helper only; the test is marked as failed but runs
  // on.
  ASSERT_TRUE(callOperation(c, operation, arg, nullptr, &error)) << error;
}

GameController& PlayTest::start(Saved saved) {
  // The choices are written unchecked, so a test can pass values that match no content. They must
  // be in place before build(), which switches the controller on at its end.
  PlayMode::DecisionValue = saved.mode;
  setInt(keys::kLevelNoSummer, saved.summer);
  setInt(keys::kLevelNoWinter, saved.winter);
  setInt(keys::kVehicleNumber, saved.vehicle);
  build(saved);
  step();
  return *gc;
}

void PlayTest::build(const Saved& saved) {
  std::string error;
  SceneObject* sound = engine().instantiate("SoundManager", nullptr, &error);
  EXPECT_TRUE(sound) << error;

  // The host stays inactive while its components and references are filled in, and is switched on
  // in the last line of build().
  SceneObject* host = make("GameController", nullptr, false);
  gc = host->addComponent<GameController>();
  auto* timer = host->addComponent<TimeCounter>();
  timer->setEnabled(false);
  // 9:09 matches none of the countdown presets the tests expect, so a preset that was applied is
  // visible.
  timer->Minutes = 9;
  timer->Seconds = 9;
  gc->Env = make("Env", nullptr, false);

  auto pose = [&](const std::string& name, SceneObject* parent, Vec3 p, float yaw, bool active) {
    SceneObject* o = make(name, parent, active);
    o->transform().setPosition(p);
    o->transform().setEulerAngles(Vec3(0, yaw, 0));
    return o;
  };

  SceneObject* levels = make("Levels", nullptr, false);
  gc->LevelsMode = &levels->transform();
  for (int i = 1; i <= saved.summerLevels; ++i) {
    // Creation order fixes the child index: Start is 0, P1 and P2 are 1 and 2, the markers are 3
    // to 5 and the pump is 6. A new child belongs at the end, or these indices shift. Level 2, for
    // example, starts at (20, 0, 0) facing 90 degrees.
    SceneObject* level = make("Level" + std::to_string(i), levels, false);
    pose("Start", level, Vec3(10.0f * i, 0, 0), 90, true);
    pose("P1", level, Vec3(10.0f * i, 0, 5), 45, true);
    pose("P2", level, Vec3(10.0f * i, 0, 9), 30, true);
    auto* chain = level->addComponent<CheckPointsScript>();
    for (int m = 0; m < 3; ++m)
      chain->check_Points.emplace_back(make("M" + std::to_string(m), level, m == 0));
    chain->pump.emplace_back(make("Pump", level, true));
    // Only level 1 has its pump active.
    chain->activePump = i == 1;
  }
  SceneObject* winter = make("TimeLap", nullptr, false);
  gc->TimeLapMode = &winter->transform();
  for (int i = 1; i <= saved.winterLevels; ++i) {
    // Winter levels lie on the negative x axis, so their start poses cannot be mistaken for Summer
    // ones. Start must stay child 0 and Release child 1.
    SceneObject* level = make("W" + std::to_string(i), winter, false);
    pose("Start", level, Vec3(-10.0f * i, 0, 0), 180, true);
    make("Release", level, false);
  }
  SceneObject* free = make("Free", nullptr, false);
  gc->FreeMode = &free->transform();
  pose("Start", free, Vec3(0, 0, -50), 270, true);
  SceneObject* paths = make("Paths");
  gc->TrackPathParents = &paths->transform();
  for (int i = 1; i <= saved.summerLevels; ++i) make("G" + std::to_string(i), paths, false);

  // Both lists are filled in bus order, so an index means the same bus here, in Trucks and in
  // CutScenes.
  std::vector<Ref<Animator>> doors;
  std::vector<TransformRef> seats;
  auto busDoor = engine().assets().load<AnimatorController>("BusDoor");
  for (int b = 0; b < 2; ++b) {
    SceneObject* bus = make("Bus" + std::to_string(b), nullptr, false);
    bus->setTag("Player");
    // No ground in this scene: the buses float where the level places them.
    bus->addComponent<RigidBody>()->useGravity = false;
    bus->addComponent<BoxCollider>();
    make("Cargo", bus, false);
    SceneObject* rig = make("DoorRig", bus);
    make("Door", rig);
    auto* door = rig->addComponent<Animator>();
    door->setController(AssetRef<AnimatorController>(busDoor));
    doors.emplace_back(door);
    SceneObject* seat = make("Seat", bus);
    seat->transform().setLocalPosition(Vec3(0, 1, -2));
    seats.emplace_back(&seat->transform());
    gc->Trucks.emplace_back(bus);
    gc->Pick_Camera.emplace_back(make("PickCam" + std::to_string(b), nullptr, false));
    SceneObject* cut = make("Cut" + std::to_string(b));
    // The cut scene's parent is active and its content is not, so showing "Scene" is what reveals
    // that a cut scene was chosen.
    SceneObject* scene = make("Scene", cut, false);
    SceneObject* actor = make("Actor", scene);
    actor->addComponent<CapsuleCollider>();
    gc->CutScenes.emplace_back(&cut->transform());
    gc->Jeep_river.emplace_back(make("Jeep" + std::to_string(b)));
  }
  gc->DriveCamera = make("DriveCamera");
  gc->minimapCam = make("MinimapCam", nullptr, false);

  gc->PausePannel = make("Pause", nullptr, false);
  gc->CompletePannel = make("Complete", nullptr, false);
  gc->FailedPannel = make("Failed", nullptr, false);
  SceneObject* message = make("Message", nullptr, false);
  gc->MessagePannel = message;
  SceneObject* messageText = make("MessageText", message);
  auto* text = messageText->addComponent<Text>();
  gc->Message_Text = text;
  messageText->addComponent<Auto_Typing>()->text1 = text;
  gc->CanvessTemp = make("Controls");
  gc->Loading = make("Loading", nullptr, false);
  gc->LoadingPanel = make("LoadingPanel", nullptr, false);
  gc->DamgeFillPannel = make("DamgeFill", nullptr, false);
  gc->FuelFillPannel = make("FuelFill", nullptr, false);
  gc->GearBoxRepair = make("GearBox", nullptr, false);
  gc->Timers = make("Timers", nullptr, false);
  timer->TimerText = make("TimerText")->addComponent<Text>();
  timer->timeup = make("TimeUp", nullptr, false);
  gc->meterchange = make("Meter");
  gc->FadeImage = make("Fade", nullptr, false);
  SceneObject* bar = make("Satisfaction", nullptr, false);
  gc->PassangerStatisfactionBar = bar;
  gc->Passanger_FillBar = make("Fill", bar)->addComponent<Image>();
  gc->CoinsTextCounter = make("CoinsText")->addComponent<Text>();
  gc->TotalRewardText = make("RewardText")->addComponent<Text>();

  auto walker = engine().assets().load<AnimatorController>("Passenger");
  for (int p = 0; p < 2; ++p) {
    SceneObject* passenger = make("Passenger" + std::to_string(p), nullptr, false);
    passenger->setTag("Passanger");
    passenger->addComponent<Animator>()->setController(AssetRef<AnimatorController>(walker));
    passenger->addComponent<CapsuleCollider>();
    auto* door = passenger->addComponent<DoorHandler>();
    door->Doors = doors;
    door->LastPostion = seats;
    gc->Passangers.emplace_back(passenger);
  }
  for (int t = 0; t < 3; ++t) {
    SceneObject* control = make("T" + std::to_string(t));
    control->transform().setPosition(Vec3(100.0f * t, 50, 0));
    // Position and size differ for each control: T0 is 40 by 30 at x 0, T1 is 50 by 35 at x 100. A
    // highlight left on the wrong control therefore shows up.
    control->addComponent<RectTransform>()->sizeDelta = Vec2(40.0f + 10 * t, 30.0f + 5 * t);
    gc->TutorialButtons.emplace_back(control);
  }
  SceneObject* mask = make("Mask", nullptr, false);
  mask->addComponent<RectTransform>();
  gc->MaskedImage = mask;
  gc->FullMaskedImage = make("Dim", nullptr, false);
  for (const char* clip : {"music_1", "music_2"})
    gc->MusicGroup.emplace_back(engine().assets().load<AudioClip>(clip));
  SceneObject* radio = make("Radio");
  // A source the controller holds no reference to, silent at the start, for checks that reach
  // beyond its own fields.
  radio->addComponent<AudioSource>()->playOnAwake = false;

  // This must stay last: everything above has to be assigned before the controller becomes active.
  host->setActive(true);
}

}  // namespace cl::test
