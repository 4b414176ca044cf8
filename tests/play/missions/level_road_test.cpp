#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/rigid_body.h"
#include "platform/ui/image.h"
#include "play/auto_typing.h"
#include "play/door_handler.h"
#include "play/level_failed_script.h"
#include "play/passenger_entering.h"
#include "play_scene.h"
#include "vehicle/move_towards.h"

namespace cl::test {
namespace {

using LevelRoadTest = PlaySceneTest;

bool played(const std::vector<std::string>& clips, const std::string& clip) {
  return std::count(clips.begin(), clips.end(), clip) == 1;
}

// Summer level 4 from start to the reward: the bus drives (is moved) into the pickup volume,
// the passenger boards through the door behaviour's animation events, and the bus drives into
// the end point.
TEST_F(LevelRoadTest, SummerLevelFourFromPickupToReward) {
  write(store(), keys::kUnlockLevelsSummer, 4);
  setCoins(100);
  loadLevel(PlayMode::kSummer, 4);
  SceneObject& rider = passenger(0);  // the first passenger of an even level
  ASSERT_TRUE(rider.activeSelf());
  EXPECT_FALSE(frozen());

  bus().transform().setPosition(at(levelPath(4) + "/Pickup").transform().position());
  step(2);
  EXPECT_TRUE(frozen());
  EXPECT_FALSE(shown("/Cameras/Drive"));
  EXPECT_TRUE(shown("/Cameras/Pick0"));
  EXPECT_FALSE(shown("/Canvas/CanvessTemp"));
  EXPECT_FALSE(shown(levelPath(4) + "/Pickup"));
  EXPECT_TRUE(shown("/Guides/Guide4"));
  EXPECT_TRUE(animBool(rider, "Walk"));
  EXPECT_TRUE(MoveTowards::move_Key);
  EXPECT_EQ(gc().currentCheckPoint, 1);
  EXPECT_FALSE(shown(levelPath(4) + "/M0"));
  EXPECT_TRUE(shown(levelPath(4) + "/M1"));
  EXPECT_EQ(at("/Canvas/MessagePannel/Message").getComponent<Auto_Typing>()->S,
            "Go to the destination point");

  // The passenger reaches the door trigger.
  at("/Trucks/Bus0/Door")
      .getComponent<PassengerEntering>()
      ->onTriggerEnter(*rider.getComponent<Collider>());
  EXPECT_FALSE(MoveTowards::move_Key);
  EXPECT_FALSE(rider.getComponent<MoveTowards>()->flag);
  EXPECT_TRUE(animBool(rider, "Cut_Enter"));
  const Quat door = at("/Trucks/Bus0/Door").transform().rotation();
  EXPECT_NEAR(std::abs(glm::dot(rider.transform().rotation(), door)), 1.0f, 1e-4f);

  // The boarding clip's events.
  DoorHandler& boarding = *rider.getComponent<DoorHandler>();
  boarding.Open();
  advance(1.0);
  boarding.Close();
  boarding.EndAnimation();
  EXPECT_FALSE(frozen());
  EXPECT_TRUE(DoorHandler::passenger_flag);
  EXPECT_TRUE(shown("/Canvas/SatisfactionBar"));
  advance(0.3);
  EXPECT_TRUE(shown("/Canvas/CanvessTemp"));
  EXPECT_TRUE(shown("/Cameras/Drive"));
  EXPECT_FALSE(shown("/Cameras/Pick0"));

  bus().transform().setPosition(at(levelPath(4) + "/EndPoint").transform().position());
  step(2);
  EXPECT_FALSE(LevelFailedScript::flag);
  EXPECT_FALSE(mission().flagEndPoint);
  EXPECT_TRUE(frozen());
  EXPECT_TRUE(animBool(rider, "Exit"));
  EXPECT_EQ(read(store(), keys::kUnlockLevelsSummer), 5);
  EXPECT_TRUE(shown("/Particles"));
  EXPECT_TRUE(played(clipsPlayed(), "applause"));
  advance(0.5);
  EXPECT_FALSE(shown("/Cameras/Arrival1"));
  EXPECT_TRUE(shown("/Cameras/Arrival2"));

  advance(3.3);  // 3.8 s after arrival: still waiting
  EXPECT_EQ(coins(), 100);
  EXPECT_FALSE(shown("/Canvas/CompletePannel"));
  advance(0.3);
  EXPECT_EQ(coins(), 100 + 390);
  EXPECT_EQ(gc().totalreward, 390);
  EXPECT_EQ(text("/Canvas/TotalReward"), "390");
  EXPECT_TRUE(shown("/Canvas/CompletePannel"));
  EXPECT_EQ(engine().timeScale(), 0.0f);
  EXPECT_TRUE(played(clipsPlayed(), "win"));

  // With the game stopped, nothing else pays.
  advance(5.0);
  EXPECT_EQ(coins(), 490);
}

}  // namespace
}  // namespace cl::test
