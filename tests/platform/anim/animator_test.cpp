/*
 * Plays small JSON animator controllers on a real engine and checks states, transitions, keyframed
 * poses, events and problem reports. The earlier tests hand their controller text to rig(), which
 * builds an object tree with an Animator and a Probe, then run frames with step() and look at the
 * result. A frame lasts exactly 0.125 s, so frame counts translate directly into clip times: 4
 * frames are 0.5 s. Parameters and the time scale are changed between steps, since transitions and
 * events are handled while a frame runs. The last tests load controllers by name from the asset
 * folder instead.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/anim/anim_types.h"
#include "platform/anim/animator.h"
#include "platform/engine/reflection.h"
#include "support/engine_fixture.h"

namespace cl {
namespace {

// Receives animation events.
class Probe : public Behaviour {
 public:
  int hits = 0;
  std::vector<std::string> said;
  void Hit() { ++hits; }
  void Say(std::string s) { said.push_back(std::move(s)); }
  // An event's "operation" string is matched against the names registered here, so renaming one
  // means changing the JSON in the tests as well. A name without a method, such as "Explode"
  // below, ends up in the log.
  static void reflect(TypeBuilder<Probe>& t) {
    t.method("Hit", &Probe::Hit).method("Say", &Probe::Say);
  }
};

// Fixture whose engine knows the animation types and Probe. The pointers at its end are filled in
// by rig() and stay null in tests that do not call it.
class AnimatorTest : public test::EngineTest {
 protected:
  AnimatorTest() {
    dt = 0.125;  // exact in binary, so key times are hit exactly
    registerAnimTypes(engine().types());
    installAnimation(engine());
    engine().types().add<Probe>("Probe");
  }

  // An animator on /Rig (with a child "Arm/Hand") playing `json`.
  Animator* rig(const std::string& json) {
    std::string error;
    // The path serves as the asset's name in messages; the bad-data test looks for it in the log.
    auto c = AnimatorController::parseText(json, "animations/Test.json", error);
    EXPECT_TRUE(c) << error;
    root = engine().createObject("Rig");
    hand = engine().createObject("Hand", engine().createObject("Arm", root));
    // No clip in these tests has a key at this position, so a restored start pose cannot be
    // mistaken for an animated one.
    hand->transform().setLocalPosition(Vec3(1, 2, 3));
    // The probe sits on the same object as the Animator, which is where the clip events arrive.
    probe = root->addComponent<Probe>();
    Animator* a = root->addComponent<Animator>();
    a->controller = AssetRef<AnimatorController>(c);
    return a;
  }

  SceneObject* root = nullptr;
  SceneObject* hand = nullptr;
  Probe* probe = nullptr;
};

TEST_F(AnimatorTest, BoolParameterDrivesTransitions) {
  // Walk names both a parameter and a state: the keys inside "conditions" are parameters, while
  // "from" and "to" are states.
  Animator* a = rig(R"({
    "defaultState": "Idle", "parameters": {"Walk": false},
    "states": {"Idle": {}, "Walk": {}},
    "transitions": [{"from": "Idle", "to": "Walk", "conditions": {"Walk": true}},
                    {"from": "any", "to": "Idle", "conditions": {"Walk": false}}]})");
  step();
  EXPECT_EQ(a->currentState(), "Idle");
  a->setBool("Walk", true);
  EXPECT_TRUE(a->getBool("Walk"));
  EXPECT_EQ(a->currentState(), "Idle");  // taken in the animation step, not at once
  step();
  EXPECT_EQ(a->currentState(), "Walk");
  step(3);
  EXPECT_EQ(a->currentState(), "Walk");
  // The step that takes the transition already counts towards the new state, so 1 + 3 steps give
  // 0.5 s.
  EXPECT_DOUBLE_EQ(a->stateTime(), 4 * 0.125);
  a->setBool("Walk", false);
  step();
  EXPECT_EQ(a->currentState(), "Idle");
  // Entering Idle again starts its time afresh: one step reads 0.125 s, not the 0.75 s since the
  // test began.
  EXPECT_DOUBLE_EQ(a->stateTime(), 0.125);
}

TEST_F(AnimatorTest, ExitTimeTransitionWaitsForTheClipEnd) {
  Animator* a = rig(R"({
    "defaultState": "Open",
    "states": {"Open": {"clip": {"duration": 0.5}}, "Closed": {}},
    "transitions": [{"from": "Open", "to": "Closed", "exitTime": true}]})");
  step(4);  // exactly the clip's length
  EXPECT_EQ(a->currentState(), "Open");
  // At 0.5 s the state time only equals the duration, which is not yet past the end. The fifth
  // step reaches 0.625 s and leaves, with no condition needed.
  step();
  EXPECT_EQ(a->currentState(), "Closed");
}

TEST_F(AnimatorTest, KeyframesInterpolatePositionAndStepTheActiveFlag) {
  Animator* a = rig(R"({
    "defaultState": "Move",
    "states": {"Move": {"clip": {"duration": 1, "tracks": [
      {"path": "Arm/Hand", "property": "position", "keys": [[0, [0, 0, 0]], [1, [2, 0, -4]]]},
      {"path": "Arm/Hand", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 80, 0]]]},
      {"path": "Arm/Hand", "property": "scale", "keys": [[0, [1, 1, 1]], [1, [3, 1, 1]]]},
      {"path": "Arm", "property": "active", "keys": [[0, true], [0.5, false], [0.75, true]]}]}}}})");
  // What the pose must be after a given number of frames since the start, not since the previous
  // case.
  struct Case {
    int frames;  // total frames of 0.125 s
    float x, z, yaw;
    bool armActive;
  };
  // Position runs linearly between its keys: after 3 frames, t = 0.375, x = 2 * 0.375 = 0.75 and
  // yaw = 80 * 0.375 = 30. The active flag holds the last key reached, so it turns false exactly
  // at frame 4 (0.5 s) and true at frame 6 (0.75 s). Frame 12 lies past the end and must keep the
  // final pose.
  const Case cases[] = {
      {1, 0.25f, -0.5f, 10, true}, {3, 0.75f, -1.5f, 30, true}, {4, 1.0f, -2.0f, 40, false},
      {6, 1.5f, -3.0f, 60, true},  {8, 2.0f, -4.0f, 80, true},  {12, 2.0f, -4.0f, 80, true},
  };
  int done = 0;
  for (const Case& c : cases) {
    // Runs just the frames still lacking, so the cases must stay in ascending order of frames.
    step(c.frames - done);
    done = c.frames;
    SCOPED_TRACE("after " + std::to_string(c.frames) + " frames");
    Vec3 p = hand->transform().localPosition();
    EXPECT_NEAR(p.x, c.x, 1e-4);
    EXPECT_NEAR(p.z, c.z, 1e-4);
    EXPECT_NEAR(hand->transform().localEulerAngles().y, c.yaw, 1e-2);
    // Scale x goes from 1 to 3 while position x goes from 0 to 2, hence 1 + c.x at any time.
    EXPECT_NEAR(hand->transform().localScale().x, 1.0f + c.x, 1e-4);
    // Arm must be found while it is inactive too, and in the 4-frame case its child Hand still has
    // to follow its tracks.
    EXPECT_EQ(root->transform().find("Arm")->object().activeSelf(), c.armActive);
  }
  EXPECT_EQ(a->currentState(), "Move");
}

TEST_F(AnimatorTest, EventFiresOnceAtItsTimeAndNeverWhileTimeStands) {
  Animator* a = rig(R"({
    "defaultState": "Board",
    "states": {"Board": {"clip": {"duration": 1, "events": [
      {"time": 0.5, "operation": "Hit"}, {"time": 0.75, "operation": "Say", "arg": "bye"}]}}}})");
  step(3);
  EXPECT_EQ(probe->hits, 0);
  step();
  EXPECT_EQ(probe->hits, 1);
  // Time stops exactly on the event's own time, the spot where a careless comparison would fire
  // Hit again on each of the 20 frames.
  engine().setTimeScale(0.0f);
  step(20);
  EXPECT_EQ(probe->hits, 1);
  EXPECT_TRUE(probe->said.empty());
  EXPECT_DOUBLE_EQ(a->stateTime(), 0.5);
  engine().setTimeScale(1.0f);
  // Passes 0.75 s and runs well beyond the 1 s clip, so a clip that does not loop must not repeat
  // its events.
  step(20);
  EXPECT_EQ(probe->hits, 1);
  EXPECT_EQ(probe->said, std::vector<std::string>{"bye"});
}

TEST_F(AnimatorTest, LoopingClipFiresEachLoopIncludingItsStart) {
  Animator* a = rig(R"({
    "defaultState": "Idle",
    "states": {"Idle": {}, "Spin": {"clip": {"duration": 0.5, "loop": true, "events": [
      {"time": 0, "operation": "Hit"}]}}}})");
  step();
  engine().setTimeScale(0.0f);
  a->play("Spin");  // its start event waits for time to move
  step(5);
  EXPECT_EQ(a->currentState(), "Spin");
  EXPECT_EQ(probe->hits, 0);
  engine().setTimeScale(1.0f);
  // Time moves from 0 to 0.125 s, which releases the start event held back during the five frozen
  // frames.
  step();
  EXPECT_EQ(probe->hits, 1);
  step(7);  // up to 1.0 s: loops begin at 0.5 and 1.0
  EXPECT_EQ(probe->hits, 3);
  a->play("Spin");  // restarting fires the start again
  step();
  EXPECT_EQ(probe->hits, 4);
}

TEST_F(AnimatorTest, RebindRestoresTheStartPoseAndTheDefaultState) {
  Animator* a = rig(R"({
    "defaultState": "Rest", "parameters": {"Go": false},
    "states": {"Rest": {}, "Go": {"clip": {"duration": 1, "tracks": [
      {"path": "Arm/Hand", "property": "position", "keys": [[0, [0, 0, 0]], [1, [5, 5, 5]]]},
      {"path": "Arm", "property": "active", "keys": [[0, false]]}]}}},
    "transitions": [{"from": "Rest", "to": "Go", "conditions": {"Go": true}}]})");
  step();
  a->setBool("Go", true);
  step(4);
  ASSERT_EQ(a->currentState(), "Go");
  EXPECT_FALSE(root->transform().find("Arm")->object().activeSelf());
  // Works at once, without a step: pose, active flag, state and parameters are all checked
  // straight after the call.
  a->resetToDefaultPose();
  EXPECT_EQ(hand->transform().localPosition(), Vec3(1, 2, 3));
  EXPECT_TRUE(root->transform().find("Arm")->object().activeSelf());
  EXPECT_EQ(a->currentState(), "Rest");
  EXPECT_FALSE(a->getBool("Go"));
  // Go is false again, yet play() enters the state without asking the transition. Eight steps
  // reach the last key at 1 s, so the position can be compared exactly.
  a->play("Go");
  step(8);
  EXPECT_EQ(hand->transform().localPosition(), Vec3(5, 5, 5));
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsPose) {
  Animator* a = rig(R"({"defaultState": "Move", "states": {"Move": {"clip": {"duration": 1,
    "tracks": [{"path": "", "property": "position", "keys": [[0, [0, 0, 0]], [1, [1, 0, 0]]]}]}}}})");
  step(2);
  a->setEnabled(false);
  step(4);
  EXPECT_NEAR(root->transform().localPosition().x, 0.25f, 1e-5);
  // Playback goes on from where it was held: 0.25 s plus two steps gives 0.5. A restart would read
  // 0.25, and time counted while disabled would read 1.0.
  a->setEnabled(true);
  step(2);
  EXPECT_NEAR(root->transform().localPosition().x, 0.5f, 1e-5);
}

TEST_F(AnimatorTest, BadDataIsReportedWithAssetAndPathAndTheRestPlays) {
  // Three faults stand beside valid data: a track to a missing object, an event without a method
  // and a transition to a missing state. The good track and the Hit event must still work.
  Animator* a = rig(R"({
    "defaultState": "Move", "parameters": {"Go": false},
    "states": {"Move": {"clip": {"duration": 1,
      "tracks": [{"path": "Nowhere", "property": "position", "keys": [[0, [9, 9, 9]]]},
                 {"path": "Arm/Hand", "property": "position", "keys": [[0, [0, 0, 0]], [1, [1, 0, 0]]]}],
      "events": [{"time": 0.25, "operation": "Explode"}, {"time": 0.5, "operation": "Hit"}]}}},
    "transitions": [{"from": "Move", "to": "Gone", "conditions": {"Go": true}}]})");
  step(8);
  for (const char* text : {"Animator /Rig (animations/Test.json)", "track path \"Nowhere\"",
                           "event \"Explode\"", "transition 0 names missing state \"Gone\""})
    EXPECT_TRUE(logged(text)) << text;
  // An unknown state or parameter is logged and changes nothing; the state checked below is still
  // Move.
  a->play("Missing");
  a->setBool("Run", true);
  EXPECT_TRUE(logged("no state \"Missing\""));
  EXPECT_TRUE(logged("no parameter \"Run\""));
  EXPECT_EQ(probe->hits, 1);
  EXPECT_EQ(a->currentState(), "Move");
  EXPECT_NEAR(hand->transform().localPosition().x, 1.0f, 1e-5);
  // Each problem is told once, however often the event comes round.
  int explode = 0;
  // logged() tells whether a text appears, not how often, so the lines are counted here.
  for (const auto& line : engine().log().lines())
    if (line.text.find("Explode") != std::string::npos) ++explode;
  EXPECT_EQ(explode, 1);
}

TEST_F(AnimatorTest, ADocumentNestedTooDeepIsRefusedBeforeItIsRead) {
  std::string error;
  // The brackets are balanced, so the nesting limit is what refuses the text, not a syntax error.
  std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_FALSE(AnimatorController::parseText(
      R"({"states": {"S": {"clip": {"tracks": [{"keys": )" + deep + "}]}}}}",
      "animations/Deep.json", error));
  EXPECT_EQ(error, "animations/Deep.json: nested deeper than 64 levels");
  // A name that climbs out of its folder is refused as a name, with a message of its own.
  EXPECT_FALSE(engine().assets().load<AnimatorController>("../animations/BusDoor", &error));
  EXPECT_EQ(error, "bad animator controller name \"../animations/BusDoor\"");
}

TEST_F(AnimatorTest, SceneLoadsControllerByNameAndReportsABadOne) {
  std::string error;
  // The scene still loads when one of its controllers is missing; the failure shows in the log and
  // the other Animator works.
  ASSERT_TRUE(engine().loadSceneFromText("T", R"({"objects": [
    {"name": "Bus", "children": [{"name": "Door"}],
     "components": [{"type": "Animator", "controller": "BusDoor"}]},
    {"name": "Other", "components": [{"type": "Animator", "controller": "NoSuchController"}]}]})",
                                         &error));
  auto* door = engine().find("/Bus")->getComponent<Animator>();
  ASSERT_TRUE(door->controller);
  EXPECT_TRUE(logged("NoSuchController"));
  step();
  door->play("DoorOpen");
  // 60 frames are 7.5 s, leaving the door time to come to rest.
  step(60);
  EXPECT_EQ(door->currentState(), "DoorOpen");
  EXPECT_NE(engine().find("/Bus/Door")->transform().localRotation(), identityQuat());
  door->play("DoorClose");
  step(60);
  EXPECT_NEAR(angleBetween(engine().find("/Bus/Door")->transform().localRotation(), identityQuat()),
              0.0f, 1e-2);
}

TEST_F(AnimatorTest, ShippedControllersLoadWithoutProblems) {
  // Guards against a folder with too few controllers, where the loop would pass without checking
  // much.
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(COACHLINE_ASSET_DIR) / "animations")) {
    if (entry.path().extension() != ".json") continue;
    std::string name = entry.path().stem().string(), error;
    SCOPED_TRACE(name);
    auto c = engine().assets().load<AnimatorController>(name, &error);
    ASSERT_TRUE(c) << error;
    // A controller can load and still carry problems, so each one is turned into a failure of its
    // own.
    for (const auto& p : c->problems()) ADD_FAILURE() << p;
    ++count;
  }
  EXPECT_GE(count, 5);
}

// The boarding animation's events reach the passenger's door handler in order, once each.
TEST_F(AnimatorTest, PassengerBoardingCallsTheDoorOperationsInOrder) {
  // Stands in for the door handler and records the calls by name, in the order they arrive.
  struct Door : Behaviour {
    std::vector<std::string> calls;
    void Open() { calls.push_back("Open"); }
    void Close() { calls.push_back("Close"); }
    void EndAnimation() { calls.push_back("EndAnimation"); }
    static void reflect(TypeBuilder<Door>& t) {
      t.method("Open", &Door::Open)
          .method("Close", &Door::Close)
          .method("EndAnimation", &Door::EndAnimation);
    }
  };
  engine().types().add<Door>("DoorProbe");
  SceneObject* p = engine().createObject("Passenger");
  auto* door = p->addComponent<Door>();
  auto* a = p->addComponent<Animator>();
  a->controller =
      AssetRef<AnimatorController>(engine().assets().load<AnimatorController>("Passenger"));
  step();
  a->setBool("Walk", true);
  step(8);
  EXPECT_EQ(a->currentState(), "Walk");
  a->setBool("Walk", false);
  a->setBool("Cut_Enter", true);
  // 40 frames are 5 s, enough for all three events; one fired twice would lengthen the list.
  step(40);
  EXPECT_EQ(door->calls, (std::vector<std::string>{"Open", "Close", "EndAnimation"}));
  a->setBool("Exit", true);
  step(40);
  EXPECT_EQ(a->currentState(), "Exit");
  // Leaving must add no door call to the three made on entering.
  EXPECT_EQ(door->calls.size(), 3u);
}

}  // namespace
}  // namespace cl
