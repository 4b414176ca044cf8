/*
 * Drives scenes built from JSON through pointer, touch, keyboard and controller input, and checks
 * which button's onClick runs. The fixture loads overlapping buttons whose listeners count into
 * one map, and each test changes the scene, sends input and compares the whole map. Input sent
 * through the input object takes effect only when frames are stepped, while pointer calls on ui
 * are checked without a step. A second group loads onClick bindings written as data and checks
 * both the effect of running them and the errors logged for malformed ones.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/engine/reflection.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/press_on_key.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace cl {
namespace {

// Two overlapping 200 x 100 buttons on one canvas (Back first, Front drawn over it) and a
// third on a canvas that comes earlier in the hierarchy but sorts above.
class EventSystemTest : public test::UiTest {
 protected:
  // Some tests call this again to reload the scene in mid-test. It does not empty the click
  // counts, so those tests clear them as well.
  void SetUp() override {
    // The label's anchors run from 0 to 1 with no extra size, so it fills its button and a point
    // on the button is also over the label.
    auto button = [](const std::string& name, int x) {
      return box(
          name, R"("anchoredPosition": [)" + std::to_string(x) + R"(, 0], "sizeDelta": [200, 100])",
          R"({"type": "Image"}, {"type": "Button"})",
          box("Label", R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])",
              R"({"type": "Text", "text": ")" + name + R"("})"));
    };
    // Overlay comes first in the hierarchy, yet its sort value of 5 puts it above Canvas. Top and
    // Under have the same offset and size, so Top covers Under completely.
    load(canvas("Overlay", button("Top", 400), 5) + "," +
         canvas("Canvas",
                button("Back", 0) + "," + button("Front", 100) + "," + button("Under", 400)));
    // The listener copies the pointer held in name. It points to a string literal, so it stays
    // valid after the loop ends.
    for (const char* name : {"/Canvas/Back", "/Canvas/Front", "/Canvas/Under", "/Overlay/Top"})
      engine().find(name)->getComponent<Button>()->onClick.addListener(
          [this, name] { ++clicks[name]; });
  }
  // The path must lead to an existing object with a Button, since both lookups are dereferenced
  // unchecked.
  Button& button(const char* path) { return *engine().find(path)->getComponent<Button>(); }
  // Screen points: the canvas centre is (640, 360) at scale 1.
  static constexpr Vec2 kBackOnly{640 - 80, 360};
  // x = 690 lies inside both Back (540 to 740) and Front (640 to 840).
  static constexpr Vec2 kOverlap{640 + 50, 360};
  // x = 1040 is the centre of both Top and Under, which span 940 to 1140.
  static constexpr Vec2 kTop{640 + 400, 360};

  // A path gets an entry only on its first click, so comparing the whole map also proves that no
  // other button was clicked.
  std::map<std::string, int> clicks;
};

TEST_F(EventSystemTest, TheTopmostGraphicTakesThePress) {
  ui->clickAt(kOverlap);
  ui->clickAt(kBackOnly);
  ui->clickAt(kTop);  // the later canvas in the hierarchy sorts below
  EXPECT_EQ(clicks, (std::map<std::string, int>{
                        {"/Canvas/Back", 1}, {"/Canvas/Front", 1}, {"/Overlay/Top", 1}}));
}

TEST_F(EventSystemTest, BlockedHiddenAndPassThroughGraphics) {
  struct Case {
    const char* what;
    // Looks its object up when called, so it acts on the scene just reloaded for its case.
    std::function<void()> change;
    const char* expected;  // who gets the overlap click; "" for nobody
  };
  // A button that is disabled or not interactable still stops the press, so Back gets nothing. An
  // inactive object or one that is no raycast target lets it through to Back.
  const Case cases[] = {
      {"not interactable swallows", [this] { button("/Canvas/Front").interactable = false; }, ""},
      {"disabled button swallows", [this] { button("/Canvas/Front").setEnabled(false); }, ""},
      {"inactive is not hit", [this] { engine().find("/Canvas/Front")->setActive(false); },
       "/Canvas/Back"},
      {"no raycast target passes through",
       [this] { engine().find("/Canvas/Front")->getComponent<Graphic>()->raycastTarget = false; },
       "/Canvas/Back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();  // a fresh scene for each case
    clicks.clear();
    c.change();
    ui->clickAt(kOverlap);
    std::map<std::string, int> want;
    // Indexing with "" would add an entry for an empty path, so the map stays empty when nobody
    // should be clicked.
    if (*c.expected) want[c.expected] = 1;
    EXPECT_EQ(clicks, want);
  }
}

TEST_F(EventSystemTest, AKeyPressesTheTopmostUncoveredButtonThatWaitsForIt) {
  struct Case {
    const char* what;
    std::vector<const char*> waiting;  // buttons with a PressOnKey for Escape
    std::function<void()> change;
    const char* expected;  // who is pressed; "" for nobody
  };
  // Under comes after Front in the hierarchy but loses to it because Top lies over it. Top covers
  // it even in the cases where Top itself waits for no key.
  const Case cases[] = {
      {"a sorted-up canvas beats hierarchy order", {"/Canvas/Front", "/Overlay/Top"}, [] {}, "/Overlay/Top"},
      {"a covered button is passed over", {"/Canvas/Under", "/Canvas/Front"}, [] {}, "/Canvas/Front"},
      {"covered and alone: nothing", {"/Canvas/Under"}, [] {}, ""},
      {"a hidden one is passed over", {"/Canvas/Front", "/Overlay/Top"},
       [this] { engine().find("/Overlay/Top")->setActive(false); }, "/Canvas/Front"},
      {"not interactable is passed over", {"/Canvas/Front", "/Overlay/Top"},
       [this] { button("/Overlay/Top").interactable = false; }, "/Canvas/Front"},
      {"another key does not count", {"/Canvas/Front", "/Overlay/Top"},
       [this] { engine().find("/Overlay/Top")->getComponent<PressOnKey>()->key = "Return"; }, "/Canvas/Front"},
      // A pause button that opens its panel must not also press the panel's resume.
      {"one press per key down", {"/Canvas/Front", "/Overlay/Top"},
       [this] { button("/Overlay/Top").onClick.addListener([this] { engine().find("/Overlay/Top")->setActive(false); }); },
       "/Overlay/Top"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    clicks.clear();
    // No key is set here, so these cases rely on Escape being the default. The component has to
    // exist before the change runs, because one case alters its key.
    for (const char* path : c.waiting) engine().find(path)->addComponent<PressOnKey>();
    c.change();
    input->keyDown(Key::Escape);
    // In the last case the first press hides Top and leaves Front as the topmost waiting button,
    // so a repeat in the second frame would show up as a click on Front.
    step(2);  // held in the second frame: still one press
    // The release gets its own frame, which must not add a press either.
    input->keyUp(Key::Escape);
    step();
    std::map<std::string, int> want;
    if (*c.expected) want[c.expected] = 1;
    EXPECT_EQ(clicks, want);
  }
}

TEST_F(EventSystemTest, AControllerButtonPressesAsAKeyDoesAndOnePressAFrame) {
  auto waiting = [this](const char* path, const char* key, const char* pad) {
    auto* p = engine().find(path)->addComponent<PressOnKey>();
    p->key = key;
    p->controllerButton = pad;
  };
  waiting("/Canvas/Front", "Escape", "Start");
  waiting("/Overlay/Top", "Escape", "");  // topmost, but deaf to the pad
  // Top waits for Escape only, so Start has to go to Front: being topmost counts only among
  // buttons that wait for the input that arrived.
  input->controllerButtonDown(ControllerButton::Start);
  step(2);
  input->controllerButtonUp(ControllerButton::Start);
  step();
  EXPECT_EQ(clicks, (std::map<std::string, int>{{"/Canvas/Front", 1}}));

  // Both at once: one press, of the topmost; pressing it hides it, so a second would reach Front.
  clicks.clear();
  engine().find("/Overlay/Top")->getComponent<PressOnKey>()->controllerButton = "Start";
  // This listener is added after the counting one from the fixture and hides Top as part of the
  // same click.
  button("/Overlay/Top").onClick.addListener([this] { engine().find("/Overlay/Top")->setActive(false); });
  input->keyDown(Key::Escape);
  // Both inputs are sent before a single step, so they reach the buttons in the same frame.
  input->controllerButtonDown(ControllerButton::Start);
  step();
  EXPECT_EQ(clicks, (std::map<std::string, int>{{"/Overlay/Top", 1}}));
}

TEST_F(EventSystemTest, AClickNeedsPressAndReleaseOnTheSameButton) {
  // Released over Back, this press clicks neither button, but Front must still drop its pressed
  // state.
  ui->pointerDown(3, kOverlap);
  EXPECT_TRUE(button("/Canvas/Front").pressed());
  ui->pointerUp(3, kBackOnly);
  EXPECT_FALSE(button("/Canvas/Front").pressed());
  ui->pointerDown(3, kBackOnly);
  // The pointer may move between press and release: (565, 365) is still inside Back.
  ui->pointerUp(3, kBackOnly + Vec2(5, 5));
  EXPECT_EQ(clicks, (std::map<std::string, int>{{"/Canvas/Back", 1}}));
}

TEST_F(EventSystemTest, TouchesFromTheInputSubsystemClick) {
  // The touch begins and ends before any frame runs. The two events are still handled in separate
  // frames, so a tap this short is not lost.
  input->touchBegin(7, kOverlap);
  input->touchEnd(7);
  step();  // the press
  EXPECT_TRUE(clicks.empty());
  step();  // the release
  EXPECT_EQ(clicks, (std::map<std::string, int>{{"/Canvas/Front", 1}}));
}

TEST_F(EventSystemTest, ClickPathReportsWhyAButtonCannotBePressed) {
  engine().find("/Canvas/Back")->getComponent<Button>()->interactable = false;
  // Top stays visible above Under but no longer takes presses, which makes Under clickable in the
  // table below.
  engine().find("/Overlay/Top")->getComponent<Graphic>()->raycastTarget = false;
  SceneObject* cover = engine().createObject("Cover", engine().find("/Overlay"));
  // As large as the 1280 x 720 screen, so once active it covers every button. It starts inactive
  // to leave the other cases alone.
  cover->addComponent<RectTransform>()->sizeDelta = Vec2(1280, 720);
  cover->addComponent<Graphic>();
  cover->setActive(false);
  struct Case {
    std::function<void()> change;
    const char* path;
    const char* error;  // empty: clicks
  };
  // An offset of 5000 puts Front far outside the screen, and that is reported as "hidden" just
  // like an inactive parent.
  const Case cases[] = {
      {nullptr, "/Canvas/Missing", "no object at /Canvas/Missing"},
      {nullptr, "/Canvas/Front/Label", "not a button"},
      {nullptr, "/Canvas/Back", "not interactable"},
      {[this] { engine().find("/Canvas")->setActive(false); }, "/Canvas/Front", "hidden"},
      {[this] { rt("/Canvas/Front").setAnchoredPosition(Vec2(5000, 0)); }, "/Canvas/Front",
       "hidden"},
      {[this] { engine().find("/Overlay/Cover")->setActive(true); }, "/Canvas/Front",
       "covered by /Overlay/Cover"},
      {nullptr, "/Canvas/Under", ""},  // Top is over it but lets presses through
      {nullptr, "/Canvas/Front", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // An empty std::function tests false, and calling one would throw.
    if (c.change) c.change();
    std::string error;
    bool ok = clickPath(engine(), c.path, error);
    // Success and an empty message must go together: *c.error is 0 only for the empty string.
    EXPECT_EQ(ok, *c.error == 0);
    EXPECT_EQ(error, c.error);
    // The scene is not reloaded between these cases, so all three possible changes are reverted
    // whichever was made; 100 is Front's offset from the fixture.
    if (c.change) {  // undo
      engine().find("/Canvas")->setActive(true);
      rt("/Canvas/Front").setAnchoredPosition(Vec2(100, 0));
      engine().find("/Overlay/Cover")->setActive(false);
    }
  }
  // Counts add up over the whole table, so this also shows that the failed attempts clicked
  // nothing.
  EXPECT_EQ(clicks, (std::map<std::string, int>{{"/Canvas/Front", 1}, {"/Canvas/Under", 1}}));
  EXPECT_EQ(textOf(engine(), "/Canvas/Front"), "Front");  // a button's path reads its label
  EXPECT_EQ(textOf(engine(), "/Canvas/Front/Label"), "Front");
  // A missing object yields no value, which keeps it distinct from an empty text.
  EXPECT_EQ(textOf(engine(), "/Nowhere"), std::nullopt);
}

// Data can show and hide objects from a button (a dialog's close button) through the object's
// own SetActive; bad forms of it are reported when the scene loads.
class BindingTest : public test::UiTest {};

TEST_F(BindingTest, AGameObjectBindingShowsAndHidesItsTarget) {
  // Close holds a valid binding. Bad holds one with an unknown operation and one whose argument is
  // not a bool, and each must log its own message.
  load(canvas("Canvas", box("Dialog", R"("sizeDelta": [10, 10])") + "," +
                            box("Close", R"("sizeDelta": [10, 10])",
                                R"({"type": "Image"}, {"type": "Button", "onClick": [
                                   {"target": "@/Canvas/Dialog", "component": "GameObject",
                                    "operation": "SetActive", "arg": false}]})") +
                            "," +
                            box("Bad", R"("sizeDelta": [10, 10])",
                                R"({"type": "Button", "onClick": [
                                   {"target": "@/Canvas/Dialog", "component": "GameObject",
                                    "operation": "Destroy"},
                                   {"target": "@/Canvas/Dialog", "component": "GameObject",
                                    "operation": "SetActive", "arg": "maybe"}]})")));
  EXPECT_TRUE(logged("GameObject has no operation \"Destroy\" (only SetActive)"));
  EXPECT_TRUE(logged("GameObject.SetActive takes bool"));
  SceneObject* dialog = engine().find("/Canvas/Dialog");
  // Calling click() directly skips hit testing, so where these boxes lie does not matter.
  engine().find("/Canvas/Close")->getComponent<Button>()->click();
  EXPECT_FALSE(dialog->activeSelf());
}

// Any behaviour can be switched off and on by data without an operation of its own.
TEST_F(BindingTest, SetEnabledSwitchesABehaviour) {
  // The binding names Image as its component, so only that behaviour is switched off, not the
  // whole object.
  load(canvas("Canvas", box("Switch", R"("sizeDelta": [10, 10])",
                            R"({"type": "Image"}, {"type": "Button", "onClick": [
                               {"target": "@/Canvas/Target", "component": "Image",
                                "operation": "SetEnabled", "arg": false}]})") +
                            "," +
                            box("Target", R"("sizeDelta": [10, 10])", R"({"type": "Image"})")));
  Image* target = engine().find("/Canvas/Target")->getComponent<Image>();
  engine().find("/Canvas/Switch")->getComponent<Button>()->click();
  EXPECT_FALSE(target->enabled());
  std::string error;
  EXPECT_TRUE(callOperation(*target, "SetEnabled", Arg(true), nullptr, &error)) << error;
  EXPECT_TRUE(target->enabled());
  // With a bare literal, the built-in pointer to bool conversion could be chosen over std::string
  // and turn this into a valid argument.
  EXPECT_FALSE(callOperation(*target, "SetEnabled", Arg(std::string("maybe")), nullptr, &error));
  // The message starts with the type of the component that was called, here Image.
  EXPECT_EQ(error, "Image.SetEnabled takes bool");
}

}  // namespace
}  // namespace cl
