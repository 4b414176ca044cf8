/*
 * Puts traffic lights and waypoint cars into a simulated world and checks light states, speeds and
 * stopping places. The fixture registers the component types, installs physics and offers builders
 * for a signal, a car and a slow zone. A test places these along the z axis, moves time on with
 * advance() and then reads the components. Cars built in one test share a single road object,
 * which is how two of them come to drive one behind the other.
 */
#include "platform/packages/traffic/ai_car.h"
#include "platform/packages/traffic/brake_zone.h"
#include "platform/packages/traffic/traffic_light_group.h"
#include "platform/packages/traffic/traffic_signal.h"
#include "platform/packages/traffic/traffic_types.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/render_setup.h"
#include "platform/ui/ui.h"
#include "support/engine_fixture.h"

namespace cl::test {
namespace {

class TrafficTest : public EngineTest {
 protected:
  TrafficTest() {
    registerUiTypes(engine().types());
    registerRenderTypes(engine().types());
    registerPhysicsTypes(engine().types());
    installPhysics(engine());
    registerTrafficTypes(engine().types());
    dt = 0.02;  // one physics step a frame
  }

  // The lamp parts are found by child index, so Green, Yellow and Red must be the first three
  // children, in that order. The Lamp is added last and becomes child 3; created earlier it would
  // shift the indices.
  TrafficSignal* signal(const std::string& name, Vec3 at, float yaw = 0.0f) {
    SceneObject* o = engine().createObject(name);
    o->transform().setPosition(at);
    o->transform().setEulerAngles(Vec3(0, yaw, 0));
    auto* s = o->addComponent<TrafficSignal>();
    for (const char* part : {"Green", "Yellow", "Red"}) engine().createObject(part, o);
    s->greenObject = &o->transform().child(0)->object();
    s->yellowObject = &o->transform().child(1)->object();
    s->redObject = &o->transform().child(2)->object();
    s->lamp = engine().createObject("Lamp", o)->addComponent<Light>();
    return s;
  }

  // A car driving +z along a straight loop from z = 0 to z = 1000.
  AiCar* car(const std::string& name, float z, float maxSpeed) {
    // The first car of a test builds the road and later cars reuse it, so they follow the same two
    // waypoints.
    SceneObject* road =
        engine().findByName("Road") ? engine().findByName("Road") : engine().createObject("Road");
    // Child 0 lies at z = 1000 and child 1 at z = 0. A car placed near the origin therefore heads
    // along +z first.
    if (road->transform().childCount() == 0)
      for (float wz : {1000.0f, 0.0f})
        engine().createObject("Wp", road)->transform().setPosition(Vec3(0, 0, wz));
    SceneObject* o = engine().createObject(name);
    o->transform().setPosition(Vec3(0, 0, z));
    o->addComponent<BoxCollider>()->size = Vec3(2, 1.5f, 4.5f);
    auto* body = o->addComponent<RigidBody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* c = o->addComponent<AiCar>();
    c->waypoints = {TransformRef(road->transform().child(0)),
                    TransformRef(road->transform().child(1))};
    c->maxSpeed = maxSpeed;
    return c;
  }

  // The box is centred on `at`: a zone at z = 150 with a depth of 100 covers z = 100 to 200.
  BrakeZone* zone(Vec3 at, Vec3 size) {
    SceneObject* o = engine().createObject("SlowZone");
    o->transform().setPosition(at);
    auto* box = o->addComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return o->addComponent<BrakeZone>();
  }
};

TEST_F(TrafficTest, GroupCyclesGreenYellowRedAcrossItsSignals) {
  auto* group = engine().createObject("Junction")->addComponent<TrafficLightGroup>();
  EXPECT_EQ(group->greenTime, 25.0f);
  EXPECT_EQ(group->yellowTime, 5.0f);
  TrafficSignal* a = signal("North", Vec3(0));
  TrafficSignal* b = signal("East", Vec3(0));
  group->signals = {a, b};
  // Each case gives a time since the start and the states due then. With 25 s of green and 5 s of
  // yellow, one signal's turn lasts 30 s: yellow from 25, the other signal's green from 30, and
  // the first one's green again from 60. The times sit 0.1 s beside a change, so rounding of the
  // frame time can't flip a result.
  struct Case {
    double at;
    SignalState a, b;
  } cases[] = {
      {1.0, SignalState::Green, SignalState::Red},   {24.9, SignalState::Green, SignalState::Red},
      {25.1, SignalState::Yellow, SignalState::Red}, {30.1, SignalState::Red, SignalState::Green},
      {55.1, SignalState::Red, SignalState::Yellow}, {60.1, SignalState::Green, SignalState::Red},
  };
  double now = 0.0;
  for (const Case& c : cases) {
    // Case times are absolute while advance() takes a duration, so only the difference from the
    // previous case is run.
    advance(c.at - now);
    now = c.at;
    EXPECT_EQ(a->state, c.a) << c.at;
    EXPECT_EQ(b->state, c.b) << c.at;
  }
  // The state shows on the signal's parts.
  EXPECT_TRUE(a->greenObject->activeSelf());
  EXPECT_FALSE(a->redObject->activeSelf());
  EXPECT_TRUE(b->redObject->activeSelf());
  EXPECT_EQ(b->lamp->color, b->redColor);
}

TEST_F(TrafficTest, TimesComeFromDataAndStandStillWhilePaused) {
  auto* group = engine().createObject("Junction")->addComponent<TrafficLightGroup>();
  TrafficSignal* a = signal("Only", Vec3(0));
  // A single signal's cycle is 2 s green, 1 s yellow and 3 s red, 6 s in all. The checks fall at
  // 2.5 s (yellow), 3.5 s (red) and 6.5 s (green again).
  group->signals = {a};
  group->greenTime = 2.0f;
  group->yellowTime = 1.0f;
  group->allRedTime = 3.0f;
  advance(2.5);
  EXPECT_EQ(a->state, SignalState::Yellow);
  engine().setTimeScale(0.0f);
  // Ten seconds would be more than a whole cycle, so an unchanged yellow shows that the group
  // follows scaled time.
  advance(10.0);
  EXPECT_EQ(a->state, SignalState::Yellow);
  engine().setTimeScale(1.0f);
  advance(1.0);
  EXPECT_EQ(a->state, SignalState::Red);
  advance(3.0);
  EXPECT_EQ(a->state, SignalState::Green);
}

TEST_F(TrafficTest, CarSlowsToTheZonesSpeedAndPicksUpAfterIt) {
  AiCar* c = car("Car", 0.0f, 80.0f);
  BrakeZone* slow = zone(Vec3(0, 0, 150), Vec3(10, 4, 100));
  EXPECT_EQ(slow->targetSpeed, 50.0f);
  advance(8.0);  // up to speed before the zone
  EXPECT_NEAR(c->speed(), 80.0f, 0.5f);
  while (c->transform().position().z < 180.0f) advance(0.1);
  // At z = 180 the car is still inside the zone, which ends at 200. By 230 it has left with its
  // whole length.
  EXPECT_NEAR(c->zoneLimit(), 50.0f, 1e-4f);
  EXPECT_NEAR(c->speed(), 50.0f, 0.5f);
  while (c->transform().position().z < 230.0f) advance(0.1);
  advance(4.0);
  // A negative limit means that no zone is holding the car back.
  EXPECT_LT(c->zoneLimit(), 0.0f);
  EXPECT_NEAR(c->speed(), 80.0f, 0.5f);
}

TEST_F(TrafficTest, CarStopsAtRedLineAndGoesOnGreen) {
  TrafficSignal* light = signal("Light", Vec3(0, 0, 60));
  // No group drives this signal, so it keeps the state set by hand until the test changes it.
  light->setState(SignalState::Red);
  AiCar* c = car("Car", 0.0f, 50.0f);
  advance(20.0);
  // The position is the car's middle; half a length further on is the front that must not pass the
  // signal's z = 60.
  float front = c->transform().position().z + c->length * 0.5f;
  EXPECT_LT(c->speed(), 0.01f);
  EXPECT_TRUE(c->stoppedForSignal());
  EXPECT_LE(front, 60.0f);
  // The lower bound catches a car that stops much too early, more than a metre short of its
  // margin.
  EXPECT_GT(front, 60.0f - c->stopMargin - 1.0f);

  light->setState(SignalState::Green);
  advance(5.0);
  EXPECT_GT(c->transform().position().z, 70.0f);
  EXPECT_GT(c->speed(), 20.0f);
}

TEST_F(TrafficTest, RedLineOfTheCrossingRoadDoesNotStopTheCar) {
  TrafficSignal* light = signal("Cross", Vec3(0, 0, 60), 90.0f);  // governs traffic going +x
  light->setState(SignalState::Red);
  AiCar* c = car("Car", 0.0f, 50.0f);
  advance(8.0);
  EXPECT_GT(c->transform().position().z, 60.0f);
}

TEST_F(TrafficTest, FollowerKeepsItsDistanceBehindAStoppedCar) {
  TrafficSignal* light = signal("Light", Vec3(0, 0, 80));
  light->setState(SignalState::Red);
  // The follower has the higher top speed and starts 20 m behind, so it closes up on the lead car.
  AiCar* lead = car("Lead", 20.0f, 40.0f);
  AiCar* follower = car("Follower", 0.0f, 60.0f);
  advance(25.0);
  EXPECT_LT(lead->speed(), 0.01f);
  EXPECT_LT(follower->speed(), 0.01f);
  // The distance between two middles contains half of each car. Taking off one full length leaves
  // the space between the bumpers, as both cars are equally long.
  float gap = lead->transform().position().z - follower->transform().position().z - lead->length;
  EXPECT_GT(gap, 0.5f);
  EXPECT_LT(gap, follower->followDistance + 1.0f);
}

TEST_F(TrafficTest, CarWithoutWaypointsStaysAndSaysSo) {
  SceneObject* o = engine().createObject("Parked");
  o->transform().setPosition(Vec3(4, 0, 4));
  o->addComponent<AiCar>();
  advance(1.0);
  EXPECT_TRUE(logged("AiCar /Parked: no waypoints"));
  EXPECT_EQ(o->transform().position(), Vec3(4, 0, 4));
}

}  // namespace
}  // namespace cl::test
