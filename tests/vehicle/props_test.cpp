/*
 * Checks the bus lights and the small scene props: turning wheels and gears, a walker, scrolling
 * materials, detachable cargo, vehicle selection and seasonal ground. The tests build objects
 * through the shared fixture, set the inputs a component reads (keys, stored vehicle number, play
 * mode or time scale), step the engine and compare the result. Many expected values assume a frame
 * of 1/60 s. Several tests also check whether a component changes a shared material or a private
 * instance of it, which decides what other renderers see.
 */
#include <cmath>

#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/terrain.h"
#include "state/play_mode.h"
#include "state/saved_keys.h"
#include "vehicle/car_actives.h"
#include "vehicle/cargo_handles.h"
#include "vehicle/carlights.h"
#include "vehicle/change_offset_side_arrows.h"
#include "vehicle/gear_box.h"
#include "vehicle/move_towards.h"
#include "vehicle/terrain_texture_changer.h"
#include "vehicle/water_mover.h"
#include "vehicle/wheel_rotation.h"
#include "vehicle_fixture.h"

namespace cl::test {
namespace {

// The name is what the light tests compare, so materials that must be told apart need different
// names.
std::shared_ptr<Material> material(const std::string& name) {
  auto m = std::make_shared<Material>();
  m->setName(name);
  return m;
}

class CarLightsTest : public VehicleTest {
 protected:
  CarLightsTest() {
    lights = make<carlights>("Bus");
    SceneObject& bus = lights->object();
    lights->brakelights = make<MeshRenderer>("Brake", &bus);
    lights->headlights = make<MeshRenderer>("Head", &bus);
    lights->turnSignalLEFT = make<MeshRenderer>("Left", &bus);
    lights->turnSignalRIGHT = make<MeshRenderer>("Right", &bus);
    lights->spotlightLEFT = make<Light>("SpotL", &bus);
    lights->spotlightRIGHT = make<Light>("SpotR", &bus);
    lights->brakelightON = material("BrakeOn");
    lights->brakelightOFF = material("BrakeOff");
    lights->headlightsON = material("HeadOn");
    lights->headlightsOFF = material("HeadOff");
    lights->turnsignalON = material("SignalOn");
    lights->turnsignalOFF = material("SignalOff");
  }
  // Reads the material really drawn. A plain name means the shared material itself, while the
  // suffix \" (Instance)\" means the renderer now has its own copy.
  static std::string shown(const Ref<MeshRenderer>& r) { return r->drawnMaterial()->name(); }

  carlights* lights = nullptr;
};

// With both arrows held the right signal wins. Releasing Right while Left stays down hands the
// signal over on the next step, so the choice is made again from the held keys and not from the
// order of presses.
TEST_F(CarLightsTest, RightArrowWinsOverLeft) {
  input().keyDown(Key::Right);
  input().keyDown(Key::Left);
  step(2);
  EXPECT_TRUE(lights->rightSignalON);
  EXPECT_FALSE(lights->leftSignalON);
  EXPECT_EQ(shown(lights->turnSignalRIGHT), "SignalOn (Instance)");
  EXPECT_EQ(shown(lights->turnSignalLEFT), "SignalOff");

  input().keyUp(Key::Right);
  step();
  EXPECT_FALSE(lights->rightSignalON);
  EXPECT_TRUE(lights->leftSignalON);
  EXPECT_EQ(shown(lights->turnSignalRIGHT), "SignalOff");
  EXPECT_EQ(shown(lights->turnSignalLEFT), "SignalOn (Instance)");

  input().keyUp(Key::Left);
  step();
  EXPECT_FALSE(lights->rightSignalON || lights->leftSignalON);
  EXPECT_EQ(shown(lights->turnSignalLEFT), "SignalOff");
}

TEST_F(CarLightsTest, BlinkGoesToTheSignalsOwnInstance) {
  input().keyDown(Key::Right);
  step(15);  // game time 0.25 s: halfway up the triangle
  float v = carlights::blinkLevel(engine().time().time);
  EXPECT_NEAR(v, 0.5f, 1e-3f);
  // The blink colour must land on the renderer's own copy. The shared material keeps the default
  // emission, otherwise everything drawn with it would blink too.
  EXPECT_EQ(lights->turnSignalRIGHT->drawnMaterial()->getColor(Material::kEmissionColor), Vec4(v));
  EXPECT_EQ(lights->turnsignalON->getColor(Material::kEmissionColor),
            Material().getColor(Material::kEmissionColor));
}

// The level climbs from 0 to 1 in half a second and falls back in the next half, with a period of
// one second: 0.25 and 0.75 both give 0.5, and 1.5 is a peak again.
TEST(CarLightsBlink, TriangleWave) {
  struct Case {
    double time;
    float level;
  } cases[] = {{0.0, 0.0f}, {0.25, 0.5f}, {0.5, 1.0f}, {0.75, 0.5f}, {1.0, 0.0f}, {1.5, 1.0f}};
  for (const Case& c : cases) EXPECT_NEAR(carlights::blinkLevel(c.time), c.level, 1e-5f) << c.time;
}

// The brake light follows its key, while the headlights latch: Num1 turns them on together with
// both spotlights, and they stay on until Num2 is pressed.
TEST_F(CarLightsTest, BrakeAndHeadlights) {
  input().keyDown(Key::Down);
  input().keyDown(Key::Num1);
  step();
  EXPECT_EQ(shown(lights->brakelights), "BrakeOn");
  EXPECT_EQ(shown(lights->headlights), "HeadOn");
  EXPECT_EQ(lights->spotlightLEFT->intensity, 8.0f);
  EXPECT_EQ(lights->spotlightRIGHT->intensity, 8.0f);

  input().keyUp(Key::Down);
  input().keyUp(Key::Num1);
  step(3);  // the headlights keep their state without a key
  EXPECT_EQ(shown(lights->brakelights), "BrakeOff");
  EXPECT_EQ(shown(lights->headlights), "HeadOn");

  input().keyDown(Key::Num2);
  step();
  EXPECT_EQ(shown(lights->headlights), "HeadOff");
  EXPECT_EQ(lights->spotlightLEFT->intensity, 0.0f);
}

using PropsTest = VehicleTest;

// The speed is taken from the length of the start frame and then kept. Neither a zero time scale
// nor a doubled frame length may change the turn per frame.
TEST_F(PropsTest, GearAndWheelTurnAFixedAnglePerFrameEvenWhenPaused) {
  auto* gear = make<GearBox>("Gear");
  auto* wheel = make<WheelRotation>("Wheel");
  step();  // start frame: speed = 1/60
  EXPECT_FLOAT_EQ(gear->speed, 1.0f / 60.0f);
  engine().setTimeScale(0.0f);
  Quat gearBefore = gear->transform().localRotation();
  Quat wheelBefore = wheel->transform().localRotation();
  dt = 1.0 / 30.0;  // a longer frame turns them no further
  step();
  // 500 times the stored speed of 1/60 gives about 8.33 degrees. Using the new frame length would
  // give 16.67, and scaled time would give 0.
  float turn = 500.0f / 60.0f;
  EXPECT_NEAR(
      angleBetween(gear->transform().localRotation(), gearBefore * angleAxis(turn, Vec3(0, 0, 1))),
      0.0f, 0.05f);
  EXPECT_NEAR(angleBetween(wheel->transform().localRotation(),
                           wheelBefore * angleAxis(turn, Vec3(1, 0, 0))),
              0.0f, 0.05f);
}

// A start frame at time scale 0 has zero length, so the stored speed is 0 and stays 0 after time
// resumes.
TEST_F(PropsTest, WheelStartedWhilePausedNeverTurns) {
  engine().setTimeScale(0.0f);
  auto* wheel = make<WheelRotation>("Wheel");
  step();
  engine().setTimeScale(1.0f);
  step(10);
  EXPECT_EQ(wheel->speed, 0.0f);
  EXPECT_EQ(wheel->transform().localRotation(), identityQuat());
}

class MoveTowardsTest : public VehicleTest {
 protected:
  MoveTowardsTest() {
    // The stored vehicle number picks the door by index: 1 selects the second entry of TargetTemp,
    // at x = 10. It is written before the walker's first step.
    write(store(), keys::kVehicleNumber, 1);
    door0 = engine().createObject("Door0");
    door1 = engine().createObject("Door1");
    door1->transform().setPosition(Vec3(10, 0, 0));
    walker = make<MoveTowards>("Walker");
    walker->TargetTemp = {TransformRef(&door0->transform()), TransformRef(&door1->transform())};
    walker->speed = 6.0f;  // 0.1 m per frame
  }
  SceneObject* door0 = nullptr;
  SceneObject* door1 = nullptr;
  MoveTowards* walker = nullptr;
};

// Without move_Key the walker picks its target but stands still. Ten frames at 0.1 m then bring it
// to x = 1, and with flag also set ten frames at 0.2 m bring it to x = 3.
TEST_F(MoveTowardsTest, WalksOnlyWhileAsked_TwiceAsFastWithBothSwitches) {
  step();
  EXPECT_TRUE(near3(walker->target, Vec3(10, 0, 0)));
  EXPECT_TRUE(near3(walker->transform().position(), Vec3(0.0f)));

  MoveTowards::move_Key = true;
  step(10);
  EXPECT_TRUE(near3(walker->transform().position(), Vec3(1, 0, 0), 1e-3f));
  walker->flag = true;
  step(10);
  EXPECT_TRUE(near3(walker->transform().position(), Vec3(3, 0, 0), 1e-3f));
  // Facing the selected vehicle's door.
  EXPECT_TRUE(near3(walker->transform().forward(), Vec3(1, 0, 0), 1e-3f));
}

TEST_F(MoveTowardsTest, AtItsTargetItStaysAndKeepsFacingTheDoor) {
  // At 0.2 m per frame x goes 9.45, 9.65, 9.85, and the third step would reach 10.05, so it must
  // be cut short at 10. Once there the direction to the door has no length, yet the facing must
  // hold.
  walker->transform().setPosition(Vec3(9.45f, 0, 0));
  MoveTowards::move_Key = true;
  walker->flag = true;
  step(3);  // the third step lands on the door
  EXPECT_TRUE(near3(walker->transform().position(), Vec3(10, 0, 0)));
  step(20);
  EXPECT_TRUE(near3(walker->transform().position(), Vec3(10, 0, 0)));
  EXPECT_TRUE(near3(walker->transform().forward(), Vec3(1, 0, 0), 1e-3f));
}

TEST_F(MoveTowardsTest, MoveKeyIsClassWideAndFreshEachRun) {
  MoveTowards::move_Key = true;
  EXPECT_TRUE(MoveTowards::move_Key);
  // Constructing a second engine is enough to clear the static flag, even while the fixture's
  // engine is still alive.
  Engine another(EngineConfig{COACHLINE_ASSET_DIR, std::make_shared<ManualClock>(), false});
  EXPECT_FALSE(MoveTowards::move_Key);
}

// Both renderers share one material, so a mover on the first also scrolls the second. Ten frames
// of 0.6/60 give 0.1, and the detail texture moves twice as far. Disabling zeroes the material's
// offsets but keeps uvOffset, so scrolling resumes at about 0.11 and not at 0.01.
TEST_F(PropsTest, DisablingWaterResetsTheSharedMaterialAndReEnablingContinues) {
  auto water = material("Water");
  auto* a = make<MeshRenderer>("RiverA");
  auto* b = make<MeshRenderer>("RiverB");
  a->sharedMaterial = water;
  b->sharedMaterial = water;
  auto* mover = a->object().addComponent<WaterMover>();
  mover->uvAnimationRate = Vec2(0.6f, 0.0f);
  step(10);  // the start frame scrolls too
  Vec2 offset = mover->uvOffset;
  EXPECT_NEAR(offset.x, 0.1f, 1e-4f);
  EXPECT_EQ(b->drawnMaterial()->getTextureOffset("_MainTex"), offset);
  EXPECT_EQ(b->drawnMaterial()->getTextureOffset("_DetailAlbedoMap"), offset * 2.0f);

  mover->setEnabled(false);
  EXPECT_EQ(water->getTextureOffset("_MainTex"), Vec2(0.0f));
  EXPECT_EQ(water->getTextureOffset("_DetailAlbedoMap"), Vec2(0.0f));
  step(5);
  EXPECT_EQ(mover->uvOffset, offset);

  mover->setEnabled(true);
  step();
  EXPECT_NEAR(water->getTextureOffset("_MainTex").x, offset.x + 0.01f, 1e-4f);
}

// The offset is game time multiplied by scrollSpeed, about 0.5 s * 2 = 1 after 30 frames. It goes
// to the renderer's instance, so the shared strip stays at zero.
TEST_F(PropsTest, SideArrowsScrollTheirOwnInstanceWithGameTime) {
  auto strip = material("Arrows");
  auto* r = make<MeshRenderer>("Arrows");
  r->sharedMaterial = strip;
  auto* arrows = r->object().addComponent<ChangeOffsetSideArrows>();
  arrows->scrollSpeed = 2.0f;
  step(30);
  EXPECT_NEAR(r->drawnMaterial()->mainTextureOffset().x,
              static_cast<float>(engine().time().time) * 2.0f, 1e-4f);
  EXPECT_EQ(strip->mainTextureOffset(), Vec2(0.0f));
}

TEST_F(PropsTest, CargoDetachesKeepingItsWorldPlace) {
  SceneObject* truck = engine().createObject("Truck");
  truck->transform().setPosition(Vec3(5, 0, 0));
  truck->transform().setEulerAngles(Vec3(0, 90, 0));
  SceneObject* cargo = engine().createObject("Cargo", truck);
  cargo->transform().setLocalPosition(Vec3(0, 1, 2));
  cargo->setActive(false);
  // The truck's quarter turn carries local +z to world +x, so the cargo sits at (7, 1, 0).
  // Detaching must recompute its local transform to keep it there.
  Vec3 world = cargo->transform().position();
  cargo->addComponent<CargoHandles>();
  EXPECT_EQ(cargo->transform().parent(), &truck->transform());  // not while inactive
  // Activation itself detaches the cargo; no step is needed before the check.
  cargo->setActive(true);
  EXPECT_EQ(cargo->transform().parent(), nullptr);
  EXPECT_TRUE(near3(cargo->transform().position(), world));
}

TEST_F(PropsTest, CarActivesShowsTheSelectedVehiclesChildOnly) {
  write(store(), keys::kVehicleNumber, 1);
  SceneObject* holder = engine().createObject("Vehicles");
  SceneObject* kids[3];
  for (int i = 0; i < 3; ++i) {
    kids[i] = engine().createObject("V" + std::to_string(i), holder);
    // Starts with just the last child active, to show that selecting child 1 activates it without
    // deactivating child 2.
    kids[i]->setActive(i == 2);
  }
  holder->addComponent<CarActives>();
  step();
  EXPECT_FALSE(kids[0]->activeSelf());
  EXPECT_TRUE(kids[1]->activeSelf());
  EXPECT_TRUE(kids[2]->activeSelf());  // others are left as they are
}

TEST_F(PropsTest, CarActivesWithoutThatChildLogs) {
  write(store(), keys::kVehicleNumber, 4);
  make<CarActives>("Vehicles");
  step();
  EXPECT_TRUE(logged("CarActives /Vehicles: no child 4"));
}

TEST_F(PropsTest, TerrainTakesTheSeasonsGround) {
  struct Case {
    int mode;
    float layer0, layer1;  // cell (0,0) painted 0.7 / 0.2, cell (1,0) 0.1 / 0.9
    float layer0b, layer1b;
  } cases[] = {
      {PlayMode::kSummer, 0.7f, 0.0f, 0.9f, 0.0f},
      {PlayMode::kWinter, 0.0f, 0.7f, 0.0f, 0.9f},
      {PlayMode::kFree, 0.7f, 0.2f, 0.1f, 0.9f},
  };
  for (const Case& c : cases) {
    // The mode is set before the changer's first step, and each case gets its own terrain data, so
    // an earlier repaint cannot affect a later case.
    PlayMode::DecisionValue = c.mode;
    auto* terrain = make<Terrain>("Ground" + std::to_string(c.mode));
    auto data = std::make_shared<TerrainData>(Vec3(10, 0, 10), 2, std::vector<TerrainLayer>(2));
    AlphaMap w(2, 2, 2);
    w(0, 0, 0) = 0.7f, w(0, 0, 1) = 0.2f;
    w(1, 0, 0) = 0.1f, w(1, 0, 1) = 0.9f;
    data->setAlphamaps(0, 0, w);
    terrain->setTerrainData(data);
    auto* changer = make<TerrainTextureChanger>("Changer" + std::to_string(c.mode));
    changer->terrain = terrain;
    step();
    AlphaMap out = data->getAlphamaps();
    EXPECT_FLOAT_EQ(out(0, 0, 0), c.layer0) << c.mode;
    EXPECT_FLOAT_EQ(out(0, 0, 1), c.layer1) << c.mode;
    EXPECT_FLOAT_EQ(out(1, 0, 0), c.layer0b) << c.mode;
    EXPECT_FLOAT_EQ(out(1, 0, 1), c.layer1b) << c.mode;
  }
}

TEST_F(PropsTest, TerrainWithOneLayerIsLeftAndLogged) {
  auto* terrain = make<Terrain>("Ground");
  terrain->setTerrainData(
      std::make_shared<TerrainData>(Vec3(10, 0, 10), 2, std::vector<TerrainLayer>(1)));
  make<TerrainTextureChanger>("Changer")->terrain = terrain;
  step();
  EXPECT_TRUE(logged("TerrainTextureChanger /Changer: the terrain has 1 layers"));
}

}  // namespace
}  // namespace cl::test
