/*
 * Checks what contacts do to the bus: lost health, the repair message, the wreck, and the
 * passenger's satisfaction. DamageTest stores a health value, loads the level, sets the bus tag
 * and passenger flag, then plays the row's contacts one by one with time between them. The gauge,
 * panels, saved health, failure events and hit count are compared afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "platform/ui/image.h"
#include "play/auto_typing.h"
#include "play/door_handler.h"
#include "play_scene.h"

namespace cl::test {
namespace {

constexpr int kSummer = PlayMode::kSummer;
constexpr int kWinter = PlayMode::kWinter;
constexpr int kFree = PlayMode::kFree;
// Compared as a whole with the message being typed, so it must match letter for letter.
constexpr const char* kRepairMessage = "Go to repair shop and repair your vehicle";

struct Contact {
  const char* path;
  // The default outlasts the one second guard, so the next contact counts. In
  // OneSecondGuardBetweenHits the second contact comes at 0.5 s and is ignored, the third at 1.1 s
  // counts, and two hits leave 0.79999995.
  double after = 1.1;  // seconds run once touched
};

// One row: the state before the contacts, the contacts themselves, then the state expected after
// the last of them.
struct DamageCase {
  const char* name;
  int mode;
  int level;
  float storedHealth;  // "HealthBarValue" before the level starts
  bool passengerAboard;
  const char* busTag;
  std::vector<Contact> contacts;
  float health;                    // the gauge afterwards
  std::vector<int> warnedOn;       // contacts (1-based) that showed the repair message
  bool wrecked;                    // failed panel, game stopped, "HealthBarValue" reset to 1
  std::vector<std::string> fails;  // failure events sent
  int hits;                        // Hit afterwards
  float satisfaction;              // Passanger_FillBar afterwards
  std::function<void(PlaySceneTest&)> extra = nullptr;
};

const std::vector<Contact> kEightHits(8, Contact{"/Hurdle"});

// A hit takes 0.1 off the gauge. The rows fix single precision results close to the limits:
// 0.19999993 wrecks while 0.20000002 does not, and 0.29999992 brings no repair message although
// 0.39999992 does. Summer level three ends at 0.1 after one hit despite the stored 1.0, because it
// starts at 0.2.
const DamageCase kCases[] = {
    // Single precision: hit 5 leaves 0.49999991, 6 0.39999992, 7 0.29999992 (below 0.3f),
    // 8 0.19999993.
    {"HitsFiveToEightFromFullHealth",
     kSummer,
     4,
     1.0f,
     false,
     "Player",
     kEightHits,
     0.19999993f,
     {5, 6},
     true,
     {"FailummerLevel4"},
     0,
     1.0f},
    {"SeventhHitJustBelowTheWarning",
     kSummer,
     4,
     1.0f,
     false,
     "Player",
     std::vector<Contact>(7, Contact{"/Hurdle"}),
     0.29999992f,
     {5, 6},
     false,
     {},
     0,
     1.0f},
    {"OneSecondGuardBetweenHits",
     kSummer,
     4,
     1.0f,
     false,
     "Player",
     {{"/Hurdle", 0.5}, {"/Hurdle", 0.6}, {"/Hurdle"}},
     0.79999995f,
     {},
     false,
     {},
     0,
     1.0f},
    {"UntaggedAndPickupNeverDamage",
     kSummer,
     4,
     1.0f,
     false,
     "Player",
     {{"/Wall", 0}, {"/Cone", 0}},
     1.0f,
     {},
     false,
     {},
     0,
     1.0f,
     [](PlaySceneTest& t) {
       EXPECT_EQ(t.countLines("Wall"), 1);  // every partner is logged
       EXPECT_EQ(t.countLines("Cone"), 1);
       EXPECT_TRUE(t.health().healthflag);
     }},
    {"TwoHitsWithAPassengerLowerSatisfaction",
     kSummer,
     4,
     1.0f,
     true,
     "Player",
     {{"/Hurdle"}, {"/Hurdle"}},
     0.79999995f,
     {},
     false,
     {},
     2,
     0.32999995f,
     [](PlaySceneTest& t) {
       const std::vector<std::string> clips = t.clipsPlayed();
       EXPECT_EQ(std::count(clips.begin(), clips.end(), "customer_hit"), 2);
     }},
    {"ThirdHitWithAPassengerThrowsThePassengerOut",
     kSummer,
     4,
     1.0f,
     true,
     "Player",
     {{"/Hurdle"}, {"/Hurdle"}, {"/Hurdle"}},
     0.69999993f,
     {},
     false,
     {"FailummerLevel4"},
     3,
     0.0f,
     [](PlaySceneTest& t) {
       // Matched as the game logs it, hyphen included. Health is still about 0.7 here: the level
       // fails through the passenger, not through a wreck, so the saved health is not reset.
       EXPECT_EQ(t.countLines("Passeng-er Out"), 1);
       EXPECT_TRUE(t.animBool(t.passenger(0), "Exit"));
       EXPECT_TRUE(t.frozen());
       EXPECT_TRUE(t.shown("/Canvas/FailedPannel"));
       EXPECT_EQ(t.engine().timeScale(), 0.0f);
     }},
    {"SummerLevelThreeFirstHitWrecks",
     kSummer,
     3,
     1.0f,
     false,
     "Player",
     {{"/Hurdle"}},
     0.1f,
     {},
     true,
     {"FailummerLevel3"},
     0,
     1.0f},
    {"FreeModeWreck",
     kFree,
     3,
     0.25f,
     false,
     "Player",
     {{"/Hurdle"}},
     0.15f,
     {},
     true,
     {"Fail0"},
     0,
     1.0f},
    {"WinterWreckSendsNoEvent",
     kWinter,
     3,
     0.25f,
     false,
     "Player",
     {{"/Hurdle"}},
     0.15f,
     {},
     true,
     {},
     0,
     1.0f},
    {"HitFromPointThreeStaysAboveTheWreck",
     kSummer,
     4,
     0.3f,
     false,
     "Player",
     {{"/Hurdle"}},
     0.20000002f,
     {},
     false,
     {},
     0,
     1.0f},
    {"StoredHealthAtStart", kSummer, 4, 0.6f, false, "Player", {}, 0.6f, {}, false, {}, 0, 1.0f},
    {"OnlyThePlayerTakesDamage",
     kSummer,
     4,
     1.0f,
     true,
     "Untagged",
     {{"/Hurdle"}},
     1.0f,
     {},
     false,
     {},
     0,
     1.0f,
     [](PlaySceneTest& t) { EXPECT_EQ(t.countLines("Hurdle"), 1); }},
};

void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

class DamageTest : public PlaySceneTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamageTest, Applies) {
  const DamageCase& c = GetParam();
  // Written before the load, because the level takes its starting health from the store.
  write(store(), keys::kHealthBarValue, c.storedHealth);
  loadLevel(c.mode, c.level);
  bus().setTag(c.busTag);
  // A class-wide flag, set directly so that no boarding has to be played; it follows the load so
  // that the level's start cannot overwrite it.
  DoorHandler::passenger_flag = c.passengerAboard;
  Auto_Typing& typing = *at("/Canvas/MessagePannel/Message").getComponent<Auto_Typing>();
  std::vector<int> warned;
  for (std::size_t i = 0; i < c.contacts.size(); ++i) {
    // Cleared before each contact, so a message left by an earlier hit is not counted again.
    typing.S.clear();
    hit(c.contacts[i].path);
    if (typing.S == kRepairMessage) warned.push_back(static_cast<int>(i) + 1);
    if (c.contacts[i].after > 0) advance(c.contacts[i].after);
  }
  Image& bar = *at("/Canvas/Health").getComponent<Image>();
  EXPECT_FLOAT_EQ(bar.fillAmount(), c.health);
  EXPECT_EQ(warned, c.warnedOn);
  // The third hit with a passenger aboard fails the level without a wreck, so it is allowed for
  // separately.
  EXPECT_EQ(shown("/Canvas/FailedPannel"), c.wrecked || c.hits == 3);
  EXPECT_EQ(engine().timeScale(), c.wrecked || c.hits == 3 ? 0.0f : 1.0f);
  // After a wreck the saved value returns to 1 while the gauge keeps the low reading; otherwise
  // the two agree.
  EXPECT_FLOAT_EQ(read(store(), keys::kHealthBarValue), c.wrecked ? 1.0f : c.health);
  std::vector<std::string> fails;
  // Searching back from position 0 matches at the start only, so this keeps the failure events and
  // skips other ones.
  for (const std::string& e : events())
    if (e.rfind("Fail", 0) == 0) fails.push_back(e);
  EXPECT_EQ(fails, c.fails);
  EXPECT_EQ(health().Hit, c.hits);
  EXPECT_FLOAT_EQ(at("/Canvas/SatisfactionBar/Fill").getComponent<Image>()->fillAmount(),
                  c.satisfaction);
  if (c.extra) c.extra(*this);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamageTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cl::test
