/*
 * Takes the player from a mode card to a running level. A card's click stores the mode name and
 * OnNext hands it to the page switch, which opens the Summer or Winter page or, for free drive,
 * starts loading at once. A level button records its number, OnPlay saves it under the key of its
 * set, and a waiting routine brings in the play scene. Both pages are marked from the saved
 * unlocked counts, so a changed count must be saved before a mark method is called.
 */
#include "menu/level_selection.h"

#include <algorithm>

#include "menu/scroll_view_target_element.h"
#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_helpers.h"
#include "platform/packages/tween/tween_animation.h"
#include "platform/services/ads_gate.h"
#include "platform/services/application_services.h"
#include "platform/store/settings_service.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "play/analytics.h"
#include "state/level_rules.h"
#include "state/saved_keys.h"
#include "state/sound_manager.h"
#include "vehicle/mobile_controller_setting.h"

namespace cl {

void LevelSelection::reflect(TypeBuilder<LevelSelection>& t) {
  using Self = LevelSelection;
  t.field("MainMenuPannel", &Self::MainMenuPannel)
      .field("VehicleSelectionPannel", &Self::VehicleSelectionPannel)
      .field("LevelSelectionPannel", &Self::LevelSelectionPannel)
      .field("ModeSelection", &Self::ModeSelection)
      .field("SummerLevelsPannel", &Self::SummerLevelsPannel)
      .field("SummerLevelsContant", &Self::SummerLevelsContant)
      .field("WinterLevelsPannel", &Self::WinterLevelsPannel)
      .field("Loading", &Self::Loading)
      .field("lastnoSummer", &Self::lastnoSummer)
      .field("lastnoWinter", &Self::lastnoWinter)
      .field("LevelSlider", &Self::LevelSlider)
      .field("loading_Panel", &Self::loading_Panel)
      .field("levelsCompletLineSprite", &Self::levelsCompletLineSprite)
      .field("newtouchcontroll", &Self::newtouchcontroll)
      .field("oldtouchcontroll", &Self::oldtouchcontroll)
      .field("newstreecontroll", &Self::newstreecontroll)
      .field("oldstreecontroll", &Self::oldstreecontroll)
      .field("modename", &Self::modename)
      .method("OnSelectModes", &Self::OnSelectModes)
      .method("OnNext", &Self::OnNext)
      .method("GenericFunctionLevelSelection", &Self::GenericFunctionLevelSelection)
      .method("OnLevelSelectSummer", &Self::OnLevelSelectSummer)
      .method("OnLevelSelectWinter", &Self::OnLevelSelectWinter)
      .method("OnPlay", &Self::OnPlay)
      .method("OpenUrl", &Self::OpenUrl)
      .method("markSummerButtons", &Self::markSummerButtons)
      .method("markWinterButtons", &Self::markWinterButtons);
}

namespace {

// Turns an unset reference into a null transform, which childCount counts as 0 children, so an
// unassigned page simply has no buttons.
Transform* transformOf(const Ref<SceneObject>& object) {
  SceneObject* o = object.get();
  return o ? &o->transform() : nullptr;
}

int childCount(Transform* parent) {
  return parent ? static_cast<int>(parent->childCount()) : 0;
}

}  // namespace

void LevelSelection::clickSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->ButtonSound();
}

int LevelSelection::summerButtons() const {
  return childCount(SummerLevelsContant.get());
}

int LevelSelection::winterButtons() const {
  return childCount(transformOf(WinterLevelsPannel));
}

// ---- start and marking -----------------------------------------------------------------------

void LevelSelection::onStart() {
  engine().setTimeScale(1.0f);
  show(ModeSelection, true);
  show(WinterLevelsPannel, false);
  show(SummerLevelsPannel, false);
  // 0 stands for no level picked; OnPlay does not start on it.
  lastnoSummer = 0;
  markSummerButtons();
  lastnoWinter = 0;
  markWinterButtons();
}

// Only the step from 0 to 1 is written back; the clamp and the -1 are for the caller alone, so the
// saved count survives a page with too few buttons. With 10 buttons, a saved 0 returns 1, a saved
// 12 returns 10 and a saved -3 returns -1, on which the marking loops make no pass.
int LevelSelection::unlockedButtons(const IntKey& key, int buttons, const char* set) {
  SettingsStore& s = settings(engine());
  int n = read(s, key);
  if (n == 0) {
    write(s, key, 1);
    n = 1;
  }
  if (n < 0) {
    log().error("LevelSelection " + object().path() + ": saved " + key.name + " " +
                std::to_string(n) + " is negative; no " + set + " level is marked unlocked");
    return -1;
  }
  if (n > buttons) {
    log().error("LevelSelection " + object().path() + ": saved " + key.name + " " +
                std::to_string(n) + " is more than the " + std::to_string(buttons) + " " + set +
                " buttons; all of them are marked unlocked");
    n = buttons;
  }
  return n;
}

// Touches only the first n buttons; the others keep the state they have, so marking opens levels
// but does not close one again.
void LevelSelection::markSummerButtons() {
  const int n = unlockedButtons(keys::kUnlockLevelsSummer, summerButtons(), "Summer");
  for (int i = 0; i < n; ++i) {
    Transform* button = childOf(SummerLevelsContant, i);
    if (auto* b = button->object().getComponent<Button>()) b->interactable = true;
    show(childOf(button, 0), true);
    if (Transform* line = childOf(button, 1))
      if (auto* image = line->object().getComponent<Image>())
        image->sprite = levelsCompletLineSprite;
    // Only the highest unlocked level calls for the player's attention.
    if (auto* tween = button->object().getComponent<TweenAnimation>()) {
      // With n = 3 the tween is set to run on index 2 and stopped on 0 and 1. The stop matters
      // when the page is marked again after a purchase, as the button that was highest before may
      // still be moving. On a hidden page the tween is not played now and only keeps its flag.
      tween->autoPlay = i == n - 1;
      if (!tween->autoPlay)
        tween->stop();
      else if (tween->isActiveAndEnabled())
        tween->play();
    }
  }
}

void LevelSelection::markWinterButtons() {
  const int m = unlockedButtons(keys::kUnlockLevelsWinter, winterButtons(), "Winter");
  // Hiding the lock is what opens the level: OnLevelSelectWinter looks at the lock's active state,
  // not at the saved count.
  for (int i = 0; i < m; ++i) show(childOf(childOf(transformOf(WinterLevelsPannel), i), 0), false);
}

// ---- pages -----------------------------------------------------------------------------------

void LevelSelection::OnSelectModes(std::string type) {
  Transform* cards = transformOf(ModeSelection);
  // Clears all three cards first, so at most one highlight is left whatever was clicked before.
  for (int card = 1; card <= 3; ++card) {
    show(childOf(childOf(cards, card), 0), false);
    show(childOf(childOf(cards, card), 1), false);
  }
  auto highlight = [&](int card) { show(childOf(childOf(cards, card), 0), true); };
  if (type == "Free") {
    highlight(2);
    sendAnalyticsEvent(engine(), " Free Mode Select");
  } else if (type == "Summer") {
    highlight(1);
    sendAnalyticsEvent(engine(), "Summer Level Mode Select");
  } else if (type == "Winter") {
    highlight(3);
  }
  // Must be stored before OnNext, which takes the page to open from it.
  modename = type;
  clickSound();
  OnNext();
}

void LevelSelection::OnNext() {
  GenericFunctionLevelSelection(modename.empty() ? "Summer" : modename);
}

// Takes the mode names passed on by OnNext, and "BackMode" to return to the cards. Any text it
// does not know leaves for the main menu and closes the level pages.
void LevelSelection::GenericFunctionLevelSelection(std::string action) {
  const int n = read(settings(engine()), keys::kUnlockLevelsSummer);
  if (action == "Summer") {
    show(SummerLevelsPannel, true);
    show(ModeSelection, false);
    // The highest unlocked level in view; the list is enabled now that its page shows.
    const int highest = std::min(n, summerButtons()) - 1;
    // The count is clamped and turned into an index: 5 unlocked with 20 buttons gives 4, and 25
    // gives 19. Without a list or a button the page opens unscrolled.
    ScrollViewTargetElement* list = ScrollViewTargetElement::Instance->get();
    if (Transform* button = childOf(SummerLevelsContant, highest); button && list)
      list->SnapTo(button->object().getComponent<RectTransform>());
  } else if (action == "Winter") {
    show(WinterLevelsPannel, true);
    show(ModeSelection, false);
  } else if (action == "BackMode") {
    show(ModeSelection, true);
    show(WinterLevelsPannel, false);
    show(SummerLevelsPannel, false);
  } else if (action == "Free") {
    // Free drive has no level number to save, so it bypasses OnPlay and starts the loading itself.
    DecisionValue = PlayMode::kFree;
    show(Loading, true);
    startRoutine(LoadingFun("GamePlay"));
  } else {
    show(MainMenuPannel, true);
    show(WinterLevelsPannel, false);
    show(SummerLevelsPannel, false);
    show(LevelSelectionPannel, false);
  }
  clickSound();
}

// ---- levels and the play scene ---------------------------------------------------------------

void LevelSelection::OnLevelSelectSummer(int no) {
  if (no < 1 || no > level_rules::kSummerLevels) {
    log().error("LevelSelection.OnLevelSelectSummer: " + std::to_string(no) +
                " is not a Summer level; nothing is started");
    return;
  }
  if (no == 1) {
    // The first level is always played with the on-screen buttons.
    if (MobileControllerSetting* controls = MobileControllerSetting::Instance->get())
      controls->SetMobileControllerSprite(0, newtouchcontroll, oldtouchcontroll, newstreecontroll,
                                          oldstreecontroll);
    else
      write(settings(engine()), keys::kControllerSeeting, 0);
  }
  lastnoSummer = no;
  OnPlay(0);
  // Setting the mode after OnPlay is still in time, because LoadingFun holds the scene swap back
  // for at least kLoadingSeconds.
  DecisionValue = PlayMode::kSummer;
}

// Level 4 looks up child 3. A number outside the set, or one without a button on the page, gives a
// null button and is turned away before anything is saved.
void LevelSelection::OnLevelSelectWinter(int no) {
  Transform* button = no >= 1 && no <= level_rules::kWinterLevels
                          ? childOf(transformOf(WinterLevelsPannel), no - 1)
                          : nullptr;
  if (!button) {
    log().error("LevelSelection.OnLevelSelectWinter: " + std::to_string(no) +
                " is not a Winter level of the page; nothing is started");
    return;
  }
  if (Transform* lock = childOf(button, 0); lock && lock->object().activeInHierarchy())
    return;  // locked: no sound, nothing saved
  lastnoWinter = no;
  OnPlay(1);
  DecisionValue = PlayMode::kWinter;
}

// Here val picks the set, 0 for Summer and 1 for Winter. With another value, or with no level
// picked, nothing is saved or loaded and only the click is heard.
void LevelSelection::OnPlay(int val) {
  const IntKey* key = val == 1 ? &keys::kLevelNoWinter : val == 0 ? &keys::kLevelNoSummer : nullptr;
  const int level = val == 1 ? lastnoWinter : lastnoSummer;
  if (key && level != 0) {
    write(settings(engine()), *key, level);
    startRoutine(LoadingFun("GamePlay"));
  }
  clickSound();
}

void LevelSelection::OpenUrl(std::string str) {
  ApplicationServices::of(engine()).openUrl(str, "LevelSelection.OpenUrl");
}

// With an interstitial ready the waits add up to 2 + 1.5 = 3.5 seconds, otherwise to 1.5. The name
// is taken by value because the routine outlives the call that started it; a reference to the
// caller's temporary string would dangle after the first wait.
Routine LevelSelection::LoadingFun(std::string SceneName) {
  if (AdsGate* ads = AdsGate::campaignReady(engine())) {
    ads->showLoadingScreen();
    co_await waitSeconds(kAdCurtainSeconds);
    // The ads side may have gone while the curtain was up; then the level starts without it.
    if (AdsGate* still = AdsGate::of(engine()); still && still->controllerExists())
      still->ShowInterstitial();
  }
  show(loading_Panel, true);
  // Parsed on a worker while the loading panel shows; swapped in once its time is up.
  std::shared_ptr<SceneLoad> load = engine().loadSceneAsync(SceneName);
  // Set before the next wait, so a scene that is parsed early cannot swap in while the panel still
  // has time to run.
  load->allowActivation = false;
  co_await waitSeconds(kLoadingSeconds);
  load->allowActivation = true;
}

}  // namespace cl
