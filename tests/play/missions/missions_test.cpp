/*
 * Runs a table of mission scenarios, each in a newly loaded play scene, and compares the bus, the
 * coins, the unlocked levels, the panels and the sounds with the expected row. A row is a list of
 * volumes to enter, with optional checks and waiting time between them. The test sets up the saved
 * progress, loads the level, applies the row's own setup, plays the steps and only then compares.
 * Volumes are entered by calling the trigger handlers, so the bus need not be moved there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/anim/animator.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/image.h"
#include "play/auto_typing.h"
#include "play/level_failed_script.h"
#include "play/on_end_stand_trigger.h"
#include "play/on_standtrigger.h"
#include "play_scene.h"

namespace cl::test {
namespace {

constexpr int kSummer = PlayMode::kSummer;
constexpr int kWinter = PlayMode::kWinter;
constexpr int kFree = PlayMode::kFree;
// Serves as both the saved winter level and its unlock value at the start. Finishing in winter
// mode therefore moves the unlock from 2 to 3, while the reward still follows the summer number.
constexpr int kWinterLevel = 2;

using Check = std::function<void(PlaySceneTest&)>;

// One stage of a scenario. The order is fixed: enter the volume, run the check, then let the time
// pass, so a check sees the immediate effect and the next step sees the delayed one.
struct Step {
  // A mission volume of the level ("Pickup"), an object path ("/Stands/Load"), or empty for
  // only checking and waiting.
  std::string path;
  // Zero runs no game time at all, not even one frame.
  double after = 0;  // seconds of game to run once it has been entered
  std::function<void(PlaySceneTest&)> then = nullptr;  // checked at once, before those seconds
};

// One scenario and the full state expected at its end. Fields are filled by position in the table,
// so a new field in the middle shifts the meaning of the values after it.
struct MissionCase {
  const char* name;
  int mode;
  int level;
  std::vector<Step> steps;
  bool frozen;
  int checkpoint;  // currentCheckPoint afterwards
  // Counted from the 50 coins the test grants before loading.
  int coinsGained;
  // A finished level raises this to the next number but does not lower it: level 4 turns 4 into 5
  // and leaves 9 alone.
  int summerUnlock;  // "UnlockLevelsSummer" afterwards (the level itself when unchanged)
  int winterUnlock;
  // Decides the expected time scale too: 0 when complete, otherwise 1.
  bool complete;      // complete panel shown and the game stopped
  // True only when both flags are down. A row whose setup lowers just one of them still expects
  // false.
  bool flagsCleared;  // level-open flag and flagEndPoint
  // Exact list in playing order, without the level music and the typing sound.
  std::vector<std::string> clips;
  // Runs after the scene has loaded, so it can override saved values and objects that loading has
  // already set up.
  Check setup = nullptr;
  Check extra = nullptr;
};

// Found by GoogleTest through argument lookup, so a failing row is reported by its name rather
// than as raw bytes.
void PrintTo(const MissionCase& c, std::ostream* os) {
  *os << c.name;
}

class MissionTypesTest : public PlaySceneTest, public ::testing::WithParamInterface<MissionCase> {
 public:
  // A stand hears the bus; the bus hears every other volume.
  void driveInto(const std::string& path) {
    // A leading slash means a full object path; anything else is looked up under the current
    // level, so "Pickup" in level 4 becomes that level's own volume. The path must not be empty,
    // since its first character is read; the test skips empty ones.
    const std::string full = path.front() == '/' ? path : levelPath(GetParam().level) + "/" + path;
    SceneObject& target = at(full);
    if (auto* load = target.getComponent<OnStandtrigger>())
      load->onTriggerEnter(*bus().getComponent<Collider>());
    else if (auto* unload = target.getComponent<OnEndStandTrigger>())
      unload->onTriggerEnter(*bus().getComponent<Collider>());
    else
      enter(full);
  }
};

TEST_P(MissionTypesTest, EntersTheVolumes) {
  const MissionCase& c = GetParam();
  // Starts with the tested level as the newest one unlocked, so that finishing it has a visible
  // effect. Setup can replace this for an older level.
  write(store(), keys::kUnlockLevelsSummer, c.level);
  write(store(), keys::kUnlockLevelsWinter, kWinterLevel);
  setCoins(50);
  loadLevel(c.mode, c.level, kWinterLevel);
  if (c.setup) c.setup(*this);
  for (const Step& s : c.steps) {
    if (!s.path.empty()) driveInto(s.path);
    if (s.then) s.then(*this);
    if (s.after > 0) advance(s.after);
  }
  EXPECT_EQ(frozen(), c.frozen);
  EXPECT_EQ(gc().currentCheckPoint, c.checkpoint);
  EXPECT_EQ(coins(), 50 + c.coinsGained);
  EXPECT_EQ(read(store(), keys::kUnlockLevelsSummer), c.summerUnlock);
  EXPECT_EQ(read(store(), keys::kUnlockLevelsWinter), c.winterUnlock);
  EXPECT_EQ(shown("/Canvas/CompletePannel"), c.complete);
  EXPECT_EQ(engine().timeScale(), c.complete ? 0.0f : 1.0f);
  // The completion of an end point lowers both flags. Comparing them as a pair tells a real
  // arrival from a row that began with one flag already down.
  EXPECT_EQ(!LevelFailedScript::flag && !mission().flagEndPoint, c.flagsCleared);
  std::vector<std::string> clips;
  for (const std::string& clip : clipsPlayed())
    if (clip != "music_1" && clip != "typing") clips.push_back(clip);  // music, message strip
  EXPECT_EQ(clips, c.clips);
  if (c.extra) c.extra(*this);
}

const Check kPickedUp = [](PlaySceneTest& t) {
  EXPECT_TRUE(t.animBool(t.passenger(0), "Walk"));
  EXPECT_FALSE(t.shown(t.levelPath(4) + "/Pickup"));
  EXPECT_TRUE(t.shown("/Cameras/Pick0"));
};

const Check kSecondPassengerCalled = [](PlaySceneTest& t) {
  SceneObject& first = t.passenger(0);
  SceneObject& second = t.passenger(1);
  EXPECT_TRUE(t.animBool(first, "Exit"));
  // No parent means the passenger no longer travels with the bus. The setup put him aboard, so
  // this shows that the drop-off detached him.
  EXPECT_EQ(first.transform().parent(), nullptr);  // left in the world
  EXPECT_TRUE(second.activeSelf());
  const Transform& pose = t.at(t.levelPath(4) + "/SecondPose").transform();
  EXPECT_EQ(second.transform().position(), pose.position());
  // A quaternion and its negative describe the same rotation, so the absolute dot product is 1 for
  // equal poses whichever sign comes out.
  EXPECT_NEAR(std::abs(glm::dot(second.transform().rotation(), pose.rotation())), 1.0f, 1e-4f);
  EXPECT_TRUE(t.shown("/Canvas/CanvessTemp"));
  EXPECT_FALSE(t.shown("/Canvas/SatisfactionBar"));
  EXPECT_FALSE(t.shown(t.levelPath(4) + "/EndPointFirst"));
  EXPECT_EQ(t.mission().value, 1);
};

const Check kWashed = [](PlaySceneTest& t) {
  EXPECT_EQ(t.bus().transform().position(), t.at(t.levelPath(8)).transform().position());
  EXPECT_TRUE(t.shown("/CarWash/Wash"));
  EXPECT_TRUE(t.at("/CarWash/Wash").getComponent<Animator>()->enabled());
  EXPECT_FALSE(t.shown("/CarWash/Idle"));
  EXPECT_FALSE(t.shown(t.levelPath(8) + "/EndPointCarWash"));
  EXPECT_EQ(t.text("/Canvas/TotalReward"), "470");
};

const Check kLoaded = [](PlaySceneTest& t) {
  EXPECT_TRUE(t.shown("/Trucks/Bus0/Cargo/crate"));
  EXPECT_FALSE(t.shown("/Trucks/Bus0/Cargo/wood"));
  EXPECT_FALSE(t.shown("/Stands/LoadPoint"));
  EXPECT_TRUE(t.shown("/Stands/WayOn"));
  EXPECT_FALSE(t.shown("/Canvas/TruckLoadPannel"));  // 8 s later
  EXPECT_TRUE(t.shown("/Canvas/InstructionPannel"));
  // The stand lowers its flag after the first visit. The row then enters it again, and the bus
  // must stay free with the panel closed.
  EXPECT_FALSE(t.at("/Stands/Load").getComponent<OnStandtrigger>()->flag);
};

const Check kUnloaded = [](PlaySceneTest& t) {
  EXPECT_FALSE(t.at("/Stack").activeSelf());
  EXPECT_TRUE(t.shown("/Stands/Parking"));
  EXPECT_FALSE(t.shown("/Stands/Road"));
  EXPECT_FALSE(t.shown("/Canvas/TruckLoadPannel"));
  EXPECT_TRUE(t.shown("/Canvas/InstructionPannel"));
  // Entering does not take the cargo off; the scene's own event does.
  EXPECT_TRUE(t.shown("/Trucks/Bus0/Cargo/crate"));
  // Called by hand in place of the scene event, after the check above has shown the cargo still on
  // the truck.
  t.at("/Stands/Unload").getComponent<OnEndStandTrigger>()->CarGoDeActive();
  EXPECT_FALSE(t.shown("/Trucks/Bus0/Cargo/crate"));
};

// What the stands show while they hold the bus.
const Check kLoadingPicture = [](PlaySceneTest& t) {
  EXPECT_TRUE(t.frozen());
  EXPECT_TRUE(t.shown("/Canvas/TruckLoadPannel"));
  EXPECT_TRUE(t.shown("/Canvas/TruckLoadPannel/LoadPicture"));
  EXPECT_FALSE(t.shown("/Canvas/TruckLoadPannel/UnloadPicture"));
};
const Check kUnloadingPicture = [](PlaySceneTest& t) {
  EXPECT_TRUE(t.frozen());
  EXPECT_TRUE(t.shown("/Canvas/TruckLoadPannel"));
  EXPECT_FALSE(t.shown("/Canvas/TruckLoadPannel/LoadPicture"));
  EXPECT_TRUE(t.shown("/Canvas/TruckLoadPannel/UnloadPicture"));
};

// The rewards in these rows fit 310 + 20 * summer level: 390 for level 4, 470 for level 8 and 710
// for level 20. A first drop-off adds 10, giving 400. Waits sit 0.1 s to either side of a delay
// where its length matters, such as 9.9 s and 10.1 s for the car wash.
const MissionCase kCases[] = {
    {"Pickup",
     kSummer,
     4,
     {{"Pickup"}},
     true,
     1,
     0,
     4,
     kWinterLevel,
     false,
     false,
     {},
     nullptr,
     kPickedUp},
    {"PickupAfterAFailure",
     kSummer,
     4,
     {{"Pickup"}},
     true,
     1,
     0,
     4,
     kWinterLevel,
     false,
     false,
     {},
     [](PlaySceneTest&) { LevelFailedScript::flag = false; },
     kPickedUp},
    {"CheckPoint",
     kSummer,
     4,
     {{"CheckPoint"}},
     false,
     1,
     0,
     4,
     kWinterLevel,
     false,
     false,
     {"checkpoint"}},
    {"EndPoint",
     kSummer,
     4,
     {{"EndPoint", 4.1}},
     true,
     0,
     390,
     5,
     kWinterLevel,
     true,
     true,
     {"applause", "win"}},
    {"EndPointOfAnOlderLevel",
     kSummer,
     4,
     {{"EndPoint", 4.1}},
     true,
     0,
     390,
     9,
     kWinterLevel,
     true,
     true,
     {"applause", "win"},
     [](PlaySceneTest& t) { write(t.store(), keys::kUnlockLevelsSummer, 9); }},
    {"EndPointOfTheLastSummerLevel",
     kSummer,
     20,
     {{"EndPoint", 4.1}},
     true,
     0,
     710,
     20,
     kWinterLevel,
     true,
     true,
     {"applause", "win"}},
    {"EndPointInAWinterLevelPaysBySummerNumber",
     kWinter,
     4,
     {{"EndPoint", 4.1}},
     true,
     0,
     390,
     4,
     kWinterLevel + 1,
     true,
     true,
     {"applause", "win"}},
    {"EndPointOfTheLastWinterLevel",
     kWinter,
     4,
     {{"EndPoint", 4.1}},
     true,
     0,
     390,
     4,
     10,
     true,
     true,
     {"applause", "win"},
     [](PlaySceneTest& t) {
       // Replaces the winter level 2 that was used for loading. With level and unlock both at 10,
       // the arrival must leave the unlock at 10 instead of moving to 11.
       write(t.store(), keys::kLevelNoWinter, 10);
       write(t.store(), keys::kUnlockLevelsWinter, 10);
     }},
    {"EndPointInFreeModeUnlocksNothing",
     kFree,
     4,
     {{"EndPoint", 4.1}},
     true,
     0,
     390,
     4,
     kWinterLevel,
     true,
     true,
     {"applause", "win"}},
    {"EndPointAfterAFailureDoesNothing",
     kSummer,
     4,
     {{"EndPoint", 5}},
     false,
     0,
     0,
     4,
     kWinterLevel,
     false,
     false,
     {},
     [](PlaySceneTest&) { LevelFailedScript::flag = false; }},
    {"SecondArrivalDoesNothing",
     kSummer,
     4,
     {{"EndPoint", 5}},
     false,
     0,
     0,
     4,
     kWinterLevel,
     false,
     false,
     {},
     [](PlaySceneTest& t) { t.mission().flagEndPoint = false; }},
    {"VehicleNotTaggedPlayerDoesNothing",
     kSummer,
     4,
     {{"EndPoint", 5}, {"Pickup"}},
     false,
     0,
     0,
     4,
     kWinterLevel,
     false,
     false,
     {},
     [](PlaySceneTest& t) { t.bus().setTag("Untagged"); }},
    {"FirstDropOffHoldsTheBusFiveSeconds",
     kSummer,
     4,
     {{"EndPointFirst", 4.9}},
     true,
     0,
     0,
     4,
     kWinterLevel,
     false,
     false,
     {},
     nullptr,
     [](PlaySceneTest& t) {
       // At 4.9 s the bus is still held: the first passenger is leaving, and the second must not
       // have appeared yet.
       EXPECT_TRUE(t.animBool(t.passenger(0), "Exit"));
       EXPECT_FALSE(t.passenger(1).activeSelf());
       EXPECT_FALSE(t.shown("/Canvas/CanvessTemp"));
       EXPECT_EQ(t.at("/Canvas/MessagePannel/Message").getComponent<Auto_Typing>()->S,
                 "Pick another passenger from given point");
       EXPECT_EQ(t.at("/Canvas/SatisfactionBar/Fill").getComponent<Image>()->fillAmount(), 1.0f);
     }},
    {"FirstDropOffThenEndPointPaysTenMore",
     kSummer,
     4,
     {{"EndPointFirst", 5.1}, {"", 0, kSecondPassengerCalled}, {"EndPoint", 4.1}},
     true,
     0,
     400,
     5,
     kWinterLevel,
     true,
     true,
     {"applause", "win"},
     [](PlaySceneTest& t) {
       // Begins with a partly filled, visible bar and a passenger aboard, so the later checks can
       // tell that the drop-off hid the bar and set the passenger down.
       t.at("/Canvas/SatisfactionBar/Fill").getComponent<Image>()->setFillAmount(0.33f);
       t.at("/Canvas/SatisfactionBar").setActive(true);
       t.passenger(0).transform().setParent(&t.bus().transform());  // aboard
     },
     [](PlaySceneTest& t) {
       // The final arrival acts on the second passenger, because the first drop-off moved the
       // mission on to index 1.
       EXPECT_TRUE(t.animBool(t.passenger(1), "Exit"));  // the one dropped at the end
     }},
    {"CarWash",
     kSummer,
     8,
     {{"EndPointCarWash", 10.1}},
     true,
     0,
     470,
     9,
     kWinterLevel,
     true,
     false,
     {},
     nullptr,
     kWashed},
    {"CarWashTakesTenSeconds",
     kSummer,
     8,
     {{"EndPointCarWash", 9.9}},
     true,
     0,
     0,
     8,
     kWinterLevel,
     false,
     false,
     {}},
    {"CarWashInAWinterLevelUnlocksSummer",
     kWinter,
     8,
     {{"EndPointCarWash", 10.1}},
     true,
     0,
     470,
     9,
     kWinterLevel,
     true,
     false,
     {},
     nullptr,
     kWashed},
    {"CarWashInFreeModeUnlocksSummer",
     kFree,
     8,
     {{"EndPointCarWash", 10.1}},
     true,
     0,
     470,
     9,
     kWinterLevel,
     true,
     false,
     {},
     nullptr,
     kWashed},
    {"CargoLoadingStandOnce",
     kSummer,
     4,
     {{"/Stands/Load", 8.1, kLoadingPicture}, {"/Stands/Load"}},
     false,
     0,
     0,
     4,
     kWinterLevel,
     false,
     false,
     {},
     nullptr,
     kLoaded},
    {"CargoUnloadingStandOnce",
     kSummer,
     4,
     {{"/Stands/Load", 8.1}, {"/Stands/Unload", 8.1, kUnloadingPicture}, {"/Stands/Unload"}},
     false,
     0,
     0,
     4,
     kWinterLevel,
     false,
     false,
     {},
     nullptr,
     kUnloaded},
    {"CargoUnloadingWithoutAStackStillRuns",
     kSummer,
     4,
     {{"/Stands/Load", 8.1}, {"/Stands/Unload", 8.1}},
     false,
     0,
     0,
     4,
     kWinterLevel,
     false,
     false,
     {},
     [](PlaySceneTest& t) { t.at("/Stack").setActive(false); },
     kUnloaded},
};

// The row name becomes part of the test name, so it must be unique and hold only characters
// GoogleTest accepts there, with no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Missions, MissionTypesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cl::test
