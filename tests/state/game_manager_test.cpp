/*
 * Checks how the holder's coins, points, volume and restart value move between its memory and the
 * settings store. Setters write through to the store, LoadPoints_Coins reads back from it, and the
 * tests change keys directly to tell which side a value came from. The first access in a test
 * creates the holder and loads it, so a key meant for that first load has to be written
 * beforehand.
 */
#include <gtest/gtest.h>

#include "platform/engine/reflection.h"
#include "state_fixture.h"

namespace cl {
namespace {

class GameManagerTest : public test::StateTest {
 protected:
  // Instance returns null once the quitting flag is up, so this dereference holds only while the
  // run is live.
  GameManager& holder() { return *GameManager::Instance(engine()); }
};

TEST_F(GameManagerTest, SettingCoinsSavesBalanceAndTotalPoints) {
  store().setInt("Game_TotalPoints", 7);
  holder();                               // loads 7
  store().deleteKey("Game_TotalPoints");  // so only the save can bring it back
  holder().Coins(390);
  EXPECT_EQ(holder().Coins(), 390);
  EXPECT_EQ(store().getInt("Game_Coins", -1), 390);
  EXPECT_EQ(store().getInt("Game_TotalPoints", -1), 7);
}

TEST_F(GameManagerTest, CoinsGetterDoesNotReadTheStore) {
  holder().Coins(100);
  store().setInt("Game_Coins", 5);
  EXPECT_EQ(holder().Coins(), 100);
  holder().LoadPoints_Coins();
  EXPECT_EQ(holder().Coins(), 5);
}

TEST_F(GameManagerTest, PointsSaveOnlyWhenTheyRaiseTheTotal) {
  struct Case {
    int points;
    int wantTotal;
    bool saved;
  };
  for (Case c : {Case{50, 80, false}, Case{80, 80, false}, Case{90, 90, true}}) {
    SCOPED_TRACE(c.points);
    // A save writes the coins along with the total, so with the key deleted its return shows that
    // Points saved.
    store().deleteKey("Game_Coins");
    // One holder serves the three cases, so its total is put back to 80 through the store. Then 50
    // and 80 leave it alone, and only 90 raises it and saves.
    store().setInt("Game_TotalPoints", 80);
    holder().LoadPoints_Coins();
    holder().Points(c.points);
    EXPECT_EQ(holder().Points(), c.points);
    EXPECT_EQ(holder().TotalPoints(), c.wantTotal);
    EXPECT_EQ(store().hasKey("Game_Coins"), c.saved);
    EXPECT_EQ(store().getInt("Game_TotalPoints"), c.wantTotal);
  }
}

TEST_F(GameManagerTest, VolumeAndRestartReadOneWhenAbsentWithoutCreatingTheKey) {
  struct Case {
    const char* key;
    // Getter and setter share one name; the type of the member pointer picks the overload.
    float (GameManager::*get)();
    void (GameManager::*set)(float);
    float GameManager::*field;
  };
  for (Case c :
       {Case{"SoundVolume", &GameManager::Volume, &GameManager::Volume, &GameManager::_Volume},
        Case{"Restart", &GameManager::Restart, &GameManager::Restart, &GameManager::_Restart}}) {
    SCOPED_TRACE(c.key);
    GameManager& gm = holder();
    EXPECT_EQ((gm.*c.get)(), 1.0f);
    EXPECT_EQ(gm.*c.field, 1.0f);
    EXPECT_FALSE(store().hasKey(c.key));
    (gm.*c.set)(0.25f);
    EXPECT_EQ(gm.*c.field, 0.25f);
    EXPECT_EQ(store().getFloat(c.key), 0.25f);
    store().setFloat(c.key, 0.5f);  // every read goes to the store
    EXPECT_EQ((gm.*c.get)(), 0.5f);
    EXPECT_EQ(gm.*c.field, 0.5f);
  }
}

TEST_F(GameManagerTest, LoadKeepsInMemoryValuesForAbsentKeys) {
  GameManager& gm = holder();
  // Written straight to the fields, because the setter would save and create the key that must
  // stay absent.
  gm._Coins = 70;
  gm._TotalPoints = 30;
  gm.LoadPoints_Coins();
  EXPECT_EQ(gm.Coins(), 70);
  EXPECT_EQ(gm.TotalPoints(), 30);
  EXPECT_FALSE(store().hasKey("Game_Coins"));
}

TEST_F(GameManagerTest, OperationsAndFieldsAreReachableByName) {
  GameManager& gm = holder();
  Json result;
  std::string error;
  ASSERT_TRUE(callOperation(gm, "set_Coins", Arg{15}, &result, &error)) << error;
  ASSERT_TRUE(callOperation(gm, "get_Coins", Arg{}, &result, &error)) << error;
  EXPECT_EQ(result, 15);
  Json field;
  ASSERT_TRUE(writeField(gm, "_Coins", field));
  EXPECT_EQ(field, 15);
  // The setter called by name saves just as a direct call does.
  EXPECT_EQ(store().getInt("Game_Coins"), 15);
}

}  // namespace
}  // namespace cl
