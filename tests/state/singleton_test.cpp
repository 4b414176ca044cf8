/*
 * Tests how GameManager::Instance finds, creates or refuses the single holder, and what becomes of
 * extra holders in a scene. Several scenes put an Asker object first: it asks during its own
 * creation, when the holders after it exist but have not registered, which forces a lookup in the
 * scene. The expected log lines tell the paths apart. Flags and pointers here are static and
 * outlive an engine, so the fixture or a new run has to reset them.
 */
#include <gtest/gtest.h>

#include "state/play_mode.h"
#include "state/static_variables_script.h"
#include "state_fixture.h"

namespace cl {
namespace {

// Asks for the holder while the scene is still being created, before later objects register.
class AsksForHolder : public Behaviour {
 public:
  // Static, because the scene loader creates the component and the test has no other handle on
  // what it got.
  static inline GameManager* got = nullptr;
  void onCreate() override { got = GameManager::Instance(engine()); }
};

class SingletonTest : public test::StateTest {
 protected:
  SingletonTest() {
    // Clears the answer left by an earlier test, which would point into a destroyed engine.
    AsksForHolder::got = nullptr;
    // Has to be registered before a scene that names the type is loaded.
    engine().types().add<AsksForHolder>("AsksForHolder");
  }
};

TEST_F(SingletonTest, FirstAccessCreatesOnePersistentHolderAndLogsNothing) {
  // Stored before the first access, because creating the holder loads the balance.
  store().setInt("Game_Coins", 250);
  GameManager* gm = GameManager::Instance(engine());
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->object().name(), "(singleton) GameManager");
  EXPECT_TRUE(gm->object().persistent());
  EXPECT_EQ(gm->Coins(), 250);
  // A second access returns the same pointer and makes no new object.
  EXPECT_EQ(GameManager::Instance(engine()), gm);
  step();
  EXPECT_EQ(holders().size(), 1u);
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(engine().find("/(singleton) GameManager"), &gm->object());
}

TEST_F(SingletonTest, AccessBeforeTheSceneHolderRegistersUsesIt) {
  store().setInt("Game_Coins", 40);
  ASSERT_TRUE(engine().loadSceneFromText("S", R"({"objects": [
    {"name": "Asker", "components": [{"type": "AsksForHolder"}]},
    {"name": "Holder", "components": [{"type": "GameManager"}]}]})"));
  GameManager* holder = engine().find("/Holder")->getComponent<GameManager>();
  // The early lookup returned the scene's own holder and did not create a "(singleton)" object
  // beside it.
  EXPECT_EQ(AsksForHolder::got, holder);
  // Asserted, not expected, since the lines below index the first entry.
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0].level, LogLevel::Plain);
  EXPECT_EQ(lines()[0].text, "[Singleton] Using instance already created: Holder");
  EXPECT_EQ(holder->Coins(), 40);  // registered on its own creation, which calls Init
  EXPECT_TRUE(holder->object().persistent());
}

// The duplicate check counts as the lookup finds: an inactive holder beside the active one is
// no second singleton.
TEST_F(SingletonTest, AnInactiveHolderBesideTheActiveOneIsNoDuplicate) {
  // Spare comes before Holder, so a lookup that counted inactive objects would meet it first.
  ASSERT_TRUE(engine().loadSceneFromText("S", R"({"objects": [
    {"name": "Asker", "components": [{"type": "AsksForHolder"}]},
    {"name": "Spare", "active": false, "components": [{"type": "GameManager"}]},
    {"name": "Holder", "components": [{"type": "GameManager"}]}]})"));
  GameManager* holder = engine().find("/Holder")->getComponent<GameManager>();
  EXPECT_EQ(AsksForHolder::got, holder);
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0].text, "[Singleton] Using instance already created: Holder");
}

TEST_F(SingletonTest, TwoHoldersInTheScenesLogAnErrorAndKeepTheFirst) {
  // Asker runs before A or B registers, so the lookup sees two active holders. It logs the error
  // and still returns A, the first in scene order.
  ASSERT_TRUE(engine().loadSceneFromText("S", R"({"objects": [
    {"name": "Asker", "components": [{"type": "AsksForHolder"}]},
    {"name": "A", "components": [{"type": "GameManager"}]},
    {"name": "B", "components": [{"type": "GameManager"}]}]})"));
  GameManager* first = engine().find("/A")->getComponent<GameManager>();
  EXPECT_EQ(AsksForHolder::got, first);
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0].level, LogLevel::Error);
  EXPECT_EQ(lines()[0].text,
            "[Singleton] Something went really wrong  - there should never be more than 1 "
            "singleton! Reopening the scene might fix it.");
  step();  // B removed itself on creation
  EXPECT_EQ(holders(), std::vector<GameManager*>{first});
  EXPECT_EQ(GameManager::Instance(engine()), first);
}

TEST_F(SingletonTest, SceneReloadWithASecondHolderKeepsTheFirstAndItsBalance) {
  const char* scene =
      R"({"objects": [{"name": "Holder", "components": [{"type": "GameManager"}]}]})";
  ASSERT_TRUE(engine().loadSceneFromText("Menu", scene));
  GameManager* first = GameManager::Instance(engine());
  ASSERT_NE(first, nullptr);
  // The setter saves 120 as well; the next line then makes store and memory differ on purpose.
  first->Coins(120);
  store().setInt("Game_Coins", 999);  // written behind the holder's back: its cache is stale
  step();
  ASSERT_TRUE(engine().loadSceneFromText("Menu", scene));
  step();
  ASSERT_EQ(holders(), std::vector<GameManager*>{first});
  EXPECT_EQ(GameManager::Instance(engine()), first);
  // 999 here would mean that the reloaded scene's holder had taken over and read the store.
  EXPECT_EQ(first->Coins(), 120);
  EXPECT_FALSE(logged("[Singleton]"));
}

TEST_F(SingletonTest, QuittingRefusesWithAWarningAndCreatesNothing) {
  const std::string warning =
      "[Singleton] Instance 'GameManager' already destroyed on application quit. Won't create "
      "again - returning null.";
  // Set by hand, with no holder yet, to reach the refusal alone. The flag is class-wide and stays
  // up until a new run lowers it.
  GameManager::applicationIsQuitting = true;
  EXPECT_EQ(GameManager::Instance(engine()), nullptr);
  EXPECT_TRUE(holders().empty());
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0].level, LogLevel::Warning);
  EXPECT_EQ(lines()[0].text, warning);
}

TEST_F(SingletonTest, ShutdownRaisesTheQuittingFlag) {
  ASSERT_NE(GameManager::Instance(engine()), nullptr);
  EXPECT_FALSE(GameManager::applicationIsQuitting);
  engine().shutdown();
  EXPECT_TRUE(GameManager::applicationIsQuitting);
  // The engine object still exists after shutdown, so it can be asked, and the answer is null.
  EXPECT_EQ(GameManager::Instance(engine()), nullptr);
  EXPECT_TRUE(logged("already destroyed on application quit"));
}

TEST_F(SingletonTest, ANewRunResetsTheClassWideValues) {
  // All three are moved off their starting values, so that the checks below can see a reset.
  GameManager::applicationIsQuitting = true;
  StaticVariablesScript::isGameStart = true;
  PlayMode::DecisionValue = PlayMode::kFree;
  // Assigning over engine_ would build the new engine before destroying the old one, so the old
  // run is ended first.
  engine_.reset();
  engine_ = std::make_unique<Engine>(EngineConfig{COACHLINE_ASSET_DIR, clock_, false});
  installGame(engine(), GameSetup{});
  EXPECT_FALSE(GameManager::applicationIsQuitting);
  EXPECT_FALSE(StaticVariablesScript::isGameStart);
  EXPECT_EQ(PlayMode::DecisionValue, PlayMode::kSummer);
  GameManager* gm = GameManager::Instance(engine());
  ASSERT_NE(gm, nullptr);
  // The holder belongs to the new engine and is no pointer left over from the old run.
  EXPECT_EQ(&gm->engine(), engine_.get());
}

}  // namespace
}  // namespace cl
