/*
 * Builds the play scene as JSON, loads it into the test engine and gives mission tests short ways
 * to act on the bus and read the outcome. Small helpers make the repeated pieces, playScene joins
 * them into one object tree, and loadLevel saves the level choice, loads that tree and runs one
 * frame. The constructor has to register the passengers' animator controller first, since the
 * scene refers to it by name. Objects are tied together by path strings, so renaming one means
 * changing each reference to it. After loading, tests either move the bus and step, or call its
 * handlers directly through enter, leave and hit.
 */
#include "play_scene.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/reflection.h"
#include "platform/physics/rigid_body.h"
#include "platform/services/analytics_log.h"
#include "platform/ui/text.h"

namespace cl::test {

namespace {

// Parameters only: the tests fire the boarding events themselves, as the clip would.
constexpr const char* kPassengerController = R"({
  "defaultState": "Idle",
  "parameters": {"Walk": false, "Exit": false, "Cut_Enter": false},
  "states": {"Idle": {}}
})";

// The cube is 4 units wide and callers place their volumes at least 30 apart within a group, so
// the 2 by 2 by 4 bus can't touch two of them at once. Scripts may look at the tag and tests look
// up the name, which is why both are given even when equal.
Json trigger(const std::string& name, const std::string& tag, Vec3 at) {
  return {{"name", name},
          {"tag", tag},
          {"position", {at.x, at.y, at.z}},
          {"components",
           Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {4, 4, 4}}}})}};
}

// Gives a bare object without components; callers add children or components to the returned value
// before placing it in a parent.
Json node(const std::string& name, bool active = true) {
  return {{"name", name}, {"active", active}};
}

// Every level uses the same coordinates, so the volumes of all 20 levels lie on top of each other.
// Each level therefore starts inactive; with two switched on, the bus would meet both sets at
// once.
Json summerLevel(int n) {
  // Must spell out the names given in playScene, Levels and then LevelN, or the marker references
  // below lead nowhere.
  const std::string path = "@/Levels/Level" + std::to_string(n);
  Json level = node("Level" + std::to_string(n), false);
  level["children"] = Json::array({
      node("Start"),
      {{"name", "FirstPose"}, {"position", {5, 0, 10}}, {"rotation", {0, 90, 0}}},
      {{"name", "SecondPose"}, {"position", {-5, 0, 30}}, {"rotation", {0, 180, 0}}},
      node("M0"),
      node("M1", false),
      node("M2", false),
      trigger("Pickup", "Pickup", {30, 0, 0}),
      trigger("EndPointFirst", "EndPointFirst", {60, 0, 0}),
      trigger("EndPoint", "EndPoint", {90, 0, 0}),
      trigger("EndPointCarWash", "EndPointCarWash", {120, 0, 0}),
      trigger("CheckPoint", "CheckPoint", {150, 0, 0}),
  });
  level["position"] = {0, 0, 0};
  // The markers are listed in the order they are reached. Only M0 starts visible, so a test can
  // see the chain move on when M0 goes off and M1 comes on.
  level["components"] =
      Json::array({{{"type", "CheckPointsScript"},
                    {"check_Points", {path + "/M0", path + "/M1", path + "/M2"}}}});
  return level;
}

// Starts inactive and at z 500, far from the volumes around z 0, so a passenger touches nothing
// until a script brings it in. The door and seat references expect the bus to be named Bus0 under
// Trucks.
Json passengerObject(const std::string& name) {
  return {{"name", name},
          {"tag", "Passanger"},
          {"active", false},
          {"position", {0, 0, 500}},
          {"components",
           Json::array({{{"type", "Animator"}, {"controller", "TestPassenger"}},
                        {{"type", "MoveTowards"}, {"TargetTemp", {"@/Trucks/Bus0/Door"}}},
                        {{"type", "DoorHandler"}, {"LastPostion", {"@/Trucks/Bus0/Seat"}}},
                        {{"type", "CapsuleCollider"}}})}};
}

// A reference such as "@/Canvas/Fuel" names an object by its path from the root, and a suffix as
// in "@/Canvas/Fuel:Text" picks a component on it. The larger branches are built first as local
// values and put into the object list at the end.
Json playScene() {
  Json levels = node("Levels", false);
  levels["children"] = Json::array();
  // Names count from 1, as the saved level numbers do, and guides follow the same numbers: loading
  // level 4 is expected to show Guide4.
  for (int n = 1; n <= 20; ++n) levels["children"].push_back(summerLevel(n));
  Json guides = node("Guides");
  guides["children"] = Json::array();
  for (int n = 1; n <= 20; ++n)
    guides["children"].push_back(node("Guide" + std::to_string(n), false));
  Json winter = node("Winter", false);
  winter["children"] = Json::array();
  for (int n = 1; n <= 2; ++n) {
    Json w = node("W" + std::to_string(n), false);
    w["children"] = Json::array({node("Start"), node("Later", false)});
    winter["children"].push_back(w);
  }
  // The holder and its seven kinds all start hidden. It is copied into the bus below, so a kind
  // added after that point would not reach the scene.
  Json cargo = node("Cargo", false);
  cargo["children"] = Json::array();
  for (const char* kind : {"wood", "crate", "cement", "drum", "wheel", "block", "barrel"})
    cargo["children"].push_back(node(kind, false));

  // Panels that play code opens start inactive, so a test that finds one shown knows that a script
  // opened it. CanvessTemp, the driving controls' parent, starts active for the opposite reason:
  // tests watch it go away and return.
  Json canvas = node("Canvas");
  canvas["children"] = Json::array({
      node("CanvessTemp"),
      {{"name", "Gas"}, {"components", Json::array({{{"type", "RaceButton"}}})}},
      node("CompletePannel", false),
      node("FailedPannel", false),
      node("Loading", false),
      {{"name", "MessagePannel"},
       {"active", false},
       {"children",
        Json::array({{{"name", "Message"},
                      {"components",
                       Json::array({{{"type", "Text"}},
                                    {{"type", "Auto_Typing"},
                                     {"text1", "@/Canvas/MessagePannel/Message:Text"}}})}}})}},
      {{"name", "TruckLoadPannel"},
       {"active", false},
       {"children", Json::array({node("LoadPicture", false), node("UnloadPicture")})}},
      node("InstructionPannel", false),
      node("DamgeFillPannel", false),
      node("FuelFillPannel", false),
      node("GearBoxRepair", false),
      {{"name", "SatisfactionBar"},
       {"active", false},
       {"children",
        Json::array({{{"name", "Fill"}, {"components", Json::array({{{"type", "Image"}}})}}})}},
      {{"name", "TotalReward"}, {"components", Json::array({{{"type", "Text"}}})}},
      {{"name", "Coins"}, {"components", Json::array({{{"type", "Text"}}})}},
      {{"name", "Fuel"}, {"components", Json::array({{{"type", "Text"}}})}},
      {{"name", "Health"}, {"components", Json::array({{{"type", "Image"}}})}},
  });

  // Gravity is off because the scene has no ground; with it on, the bus would fall away from the
  // spot where a test puts it. FuelSystem and HealthBarVehicles both point at the Health image, so
  // a change made by either one shows in the same bar.
  Json bus = {
      {"name", "Bus0"},
      {"tag", "Player"},
      {"active", false},
      {"components", Json::array({
                         {{"type", "RigidBody"}, {"useGravity", false}, {"mass", 1000}},
                         {{"type", "BoxCollider"}, {"size", {2, 2, 4}}},
                         {{"type", "MissionHandler"},
                          {"Particles", "@/Particles"},
                          {"Camera1", "@/Cameras/Arrival1"},
                          {"Camera2", "@/Cameras/Arrival2"}},
                         {{"type", "FuelSystem"},
                          {"FuelText", "@/Canvas/Fuel:Text"},
                          {"TotalCoinsText", "@/Canvas/Coins:Text"},
                          {"RepairFill", "@/Canvas/Health:Image"},
                          {"Race", "@/Canvas/Gas:RaceButton"}},
                         {{"type", "HealthBarVehicles"}, {"HealthBar", "@/Canvas/Health:Image"}},
                     })},
      {"children",
       Json::array({cargo,
                    {{"name", "Door"},
                     {"position", {1.5, 0, 0}},
                     {"rotation", {0, -90, 0}},
                     {"components", Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}},
                                                 {{"type", "PassengerEntering"}}})}},
                    {{"name", "Seat"}, {"position", {0, 1, -1}}}})}};

  // The keys are the component's own field names, so their odd spellings must stay as they are.
  // Trucks, Pick_Camera, CutScenes and Jeep_river hold one entry each, which leaves 0 as their
  // only valid index, while Passangers holds two.
  Json controller = {
      {"type", "GameController"},
      {"LevelsMode", "@/Levels"},
      {"TimeLapMode", "@/Winter"},
      {"FreeMode", "@/FreeArea"},
      {"TrackPathParents", "@/Guides"},
      {"Trucks", {"@/Trucks/Bus0"}},
      {"DriveCamera", "@/Cameras/Drive"},
      {"Pick_Camera", {"@/Cameras/Pick0"}},
      {"minimapCam", "@/Cameras/Minimap"},
      {"CutScenes", {"@/CutScenes/Cut0"}},
      {"Jeep_river", {"@/JeepRiver0"}},
      {"CompletePannel", "@/Canvas/CompletePannel"},
      {"FailedPannel", "@/Canvas/FailedPannel"},
      {"MessagePannel", "@/Canvas/MessagePannel"},
      {"Message_Text", "@/Canvas/MessagePannel/Message:Text"},
      {"CanvessTemp", "@/Canvas/CanvessTemp"},
      {"Loading", "@/Canvas/Loading"},
      {"TruckLoadPannel", "@/Canvas/TruckLoadPannel"},
      {"InstructionPannel", "@/Canvas/InstructionPannel"},
      {"DamgeFillPannel", "@/Canvas/DamgeFillPannel"},
      {"FuelFillPannel", "@/Canvas/FuelFillPannel"},
      {"GearBoxRepair", "@/Canvas/GearBoxRepair"},
      {"PassangerStatisfactionBar", "@/Canvas/SatisfactionBar"},
      {"Passanger_FillBar", "@/Canvas/SatisfactionBar/Fill:Image"},
      {"TotalRewardText", "@/Canvas/TotalReward:Text"},
      {"pump", "@/Pump"},
      {"Passangers", {"@/Passengers/P0", "@/Passengers/P1"}},
      {"CarWashAni", "@/CarWash/Wash:Animator"},
      {"CarWashAni2", "@/CarWash/Idle:Animator"},
  };

  // Groups are kept apart along z: mission volumes near 0, stations at -100, stands at -200, the
  // wooden stack at -250 and solid obstacles at -300. A new object should keep clear of these
  // rows, or moving the bus to one volume may touch another.
  Json objects = Json::array({
      {{"prefab", "SoundManager"}},
      canvas,
      {{"name", "Cameras"},
       {"children", Json::array({node("Drive"), node("Pick0", false), node("Minimap"),
                                 node("Arrival1"), node("Arrival2", false)})}},
      node("Particles", false),
      node("Pump", false),
      {{"name", "CarWash"},
       {"children",
        Json::array({{{"name", "Wash"},
                      {"active", false},
                      {"components", Json::array({{{"type", "Animator"}, {"enabled", false}}})}},
                     {{"name", "Idle"}, {"components", Json::array({{{"type", "Animator"}}})}}})}},
      guides,
      levels,
      winter,
      {{"name", "FreeArea"}, {"active", false}, {"children", Json::array({node("Start")})}},
      {{"name", "CutScenes"},
       {"children",
        Json::array({{{"name", "Cut0"}, {"children", Json::array({node("Scene", false)})}}})}},
      node("JeepRiver0"),
      {{"name", "Trucks"}, {"children", Json::array({bus})}},
      {{"name", "Passengers"},
       {"children", Json::array({passengerObject("P0"), passengerObject("P1")})}},
      {{"name", "GameController"}, {"components", Json::array({controller})}},
      {{"name", "Stations"},
       {"children", Json::array({trigger("Gas", "GasStation", {0, 0, -100}),
                                 trigger("Repair", "RepairStation", {30, 0, -100}),
                                 trigger("Pump", "ActivatePump", {60, 0, -100})})}},
      {{"name", "Stands"},
       {"children", Json::array({[] {
                                   // The lambda is called on the spot because a stand needs a
                                   // second component on top of what trigger() makes, and the list
                                   // around it takes only expressions. LoadPoint starts on and
                                   // WayOn off, so a switch between them can be seen.
                                   Json s = trigger("Load", "crate", {0, 0, -200});
                                   s["components"].push_back(
                                       {{"type", "OnStandtrigger"},
                                        {"PickupPointData", "@/Stands/LoadPoint"},
                                        {"EndPointData", "@/Stands/WayOn"}});
                                   return s;
                                 }(),
                                 [] {
                                   // Built like the loading stand, with Road starting on and
                                   // Parking off.
                                   Json s = trigger("Unload", "crate", {30, 0, -200});
                                   s["components"].push_back({{"type", "OnEndStandTrigger"},
                                                              {"LevelsData", "@/Stands/Road"},
                                                              {"ParkingData", "@/Stands/Parking"}});
                                   return s;
                                 }(),
                                 node("LoadPoint"), node("WayOn", false), node("Road"),
                                 node("Parking", false)})}},
      {{"name", "Stack"}, {"tag", "wooden"}, {"position", {0, 0, -250}}},
      {{"name", "Hurdle"},
       {"tag", "Hurdles"},
       {"position", {0, 0, -300}},
       {"components", Json::array({{{"type", "BoxCollider"}}})}},
      {{"name", "Cone"},
       {"tag", "Pickup"},
       {"position", {30, 0, -300}},
       {"components", Json::array({{{"type", "BoxCollider"}}})}},
      {{"name", "Wall"},
       {"position", {60, 0, -300}},
       {"components", Json::array({{{"type", "BoxCollider"}}})}},
  });
  return {{"objects", objects}};
}

}  // namespace

// Runs before any scene is loaded, so the name TestPassenger can be resolved when the passengers
// are created. A parse error is reported with its text but does not end the constructor.
PlaySceneTest::PlaySceneTest() {
  std::string error;
  auto controller = AnimatorController::parseText(kPassengerController, "TestPassenger", error);
  EXPECT_TRUE(controller) << error;
  engine().assets().add(AnimatorController::kAssetKind, "TestPassenger", controller);
}

// The mode and both level numbers are set before loading, since the scene's scripts start from
// them in the first frame. DecisionValue is shared by the whole program, so a value from an
// earlier test would otherwise remain. A failed ASSERT leaves only this method; the calling test
// goes on.
void PlaySceneTest::loadLevel(int mode, int summerLevel, int winterLevel) {
  PlayMode::DecisionValue = mode;
  write(store(), keys::kLevelNoSummer, summerLevel);
  write(store(), keys::kLevelNoWinter, winterLevel);
  std::string error;
  ASSERT_TRUE(engine().loadSceneFromText("GamePlay", playScene().dump(), &error)) << error;
  // Turns logged errors into test failures, so a bad reference that is merely logged is still
  // noticed. The check comes before the first frame, so errors logged by that frame are not
  // counted here.
  for (const LogLine& line : engine().log().lines())
    if (line.level == LogLevel::Error) ADD_FAILURE() << line.text;
  step();
}

// Throws after recording the failure, because a reference can't stand for a missing object. Hidden
// objects are found as well, which shown() relies on.
SceneObject& PlaySceneTest::at(const std::string& path) {
  SceneObject* o = engine().find(path);
  EXPECT_TRUE(o) << path;
  if (!o) throw std::runtime_error("no object at " + path);
  return *o;
}

// The scene lists two passengers, so 0 and 1 are the valid indexes.
SceneObject& PlaySceneTest::passenger(int index) {
  // By the controller's list: a passenger left at a drop-off is no longer under /Passengers.
  return *gc().Passangers.at(static_cast<std::size_t>(index)).get();
}

Collider& PlaySceneTest::colliderOf(const std::string& path) {
  Collider* c = at(path).getComponent<Collider>();
  if (!c) throw std::runtime_error("no collider at " + path);
  return *c;
}

// Calls the handlers directly: the bus does not move and no physics step is needed, so leaving the
// volume has to be told separately with leave().
void PlaySceneTest::enter(const std::string& volumePath) {
  Collider& volume = colliderOf(volumePath);
  // The active check is made just before each call, so a behaviour switched off by an earlier
  // handler in the same round is skipped.
  for (Behaviour* b : bus().getComponents<Behaviour>())
    if (b->isActiveAndEnabled()) b->onTriggerEnter(volume);
}

void PlaySceneTest::leave(const std::string& volumePath) {
  Collider& volume = colliderOf(volumePath);
  for (Behaviour* b : bus().getComponents<Behaviour>())
    if (b->isActiveAndEnabled()) b->onTriggerExit(volume);
}

// Fills in only the object and its collider; the other collision fields keep their defaults.
// Unlike colliderOf, it accepts an object without a collider: hitting "/Stack" passes a null one,
// and handlers can still go by the tag.
void PlaySceneTest::hit(const std::string& path) {
  Collision c;
  c.object = &at(path);
  c.collider = c.object->getComponent<Collider>();
  for (Behaviour* b : bus().getComponents<Behaviour>())
    if (b->isActiveAndEnabled()) b->onCollision(c);
}

// The bus counts as held while its body is kinematic, that is, while forces no longer move it.
bool PlaySceneTest::frozen() {
  return bus().getComponent<RigidBody>()->isKinematic;
}

// The object must carry an Animator, as the passengers do; their controller defines Walk, Exit and
// Cut_Enter.
bool PlaySceneTest::animBool(SceneObject& o, const char* name) {
  return o.getComponent<Animator>()->getBool(name);
}

// Repeats are kept, so a test can count how often a clip was played.
std::vector<std::string> PlaySceneTest::clipsPlayed() {
  std::vector<std::string> out;
  for (const PlayedSound& s : engine().subsystem<AudioSystem>()->played()) out.push_back(s.clip);
  return out;
}

std::vector<std::string> PlaySceneTest::events() {
  return AnalyticsLog::of(engine()).names(AnalyticsSink::Engine);
}

// Compares the whole line, not a part of it, and counts matches of any log level.
int PlaySceneTest::countLines(const std::string& text) {
  auto lines = engine().log().lines();
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; }));
}

// The object itself must hold the Text; for the message that is the Message child, not its panel.
std::string PlaySceneTest::text(const std::string& path) {
  return at(path).getComponent<Text>()->text;
}

}  // namespace cl::test
