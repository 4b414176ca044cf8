/*
 * Tests three small menu components in the real scene: the list that snaps to an item, the
 * wobbling daily picture and the share button. The first two publish an Instance that is null
 * until their page or panel is opened, so each test opens it before using the component. Sharing
 * is tried first with the desktop bridge and then with a phone bridge put in its place.
 */
#include "menu/animation_script.h"
#include "menu/scroll_view_target_element.h"
#include "menu/social_media_sharing.h"
#include "menu_fixture.h"
#include "platform/packages/webview/ui_thread.h"
#include "platform/services/application_services.h"
#include "platform/services/os_bridge.h"
#include "platform/services/toast_overlay.h"
#include "state/store_page.h"

namespace cl {
namespace {

constexpr const char* kList = "/Canvas/LevelSelectionPanel/SummerLevelsPannel/List";

class WidgetsTest : public test::MenuTest {};

TEST_F(WidgetsTest, TheSnappingListIsTheEnabledOneAndSnapsTheSameWayWhereverItWasScrolled) {
  EXPECT_EQ(ScrollViewTargetElement::Instance->get(), nullptr);  // its page is hidden
  at("/Canvas/LevelSelectionPanel").setActive(true);
  at("/Canvas/LevelSelectionPanel/SummerLevelsPannel").setActive(true);
  // No frame is stepped here: activating the page is enough to set the Instance, and hiding it at
  // the end clears it just as promptly.
  ScrollViewTargetElement* list = ScrollViewTargetElement::Instance->get();
  ASSERT_EQ(list, &component<ScrollViewTargetElement>(kList));
  RectTransform& content = component<RectTransform>(std::string(kList) + "/Content");
  RectTransform& item = component<RectTransform>(std::string(kList) + "/Content/Level8");
  list->SnapTo(&item);
  const Vec2 first = content.anchoredPosition;
  // A repeated snap must not move the content, which a step added to the current position would
  // do.
  list->SnapTo(&item);
  EXPECT_NEAR(glm::distance(content.anchoredPosition, first), 0.0f, 1e-3f);
  content.setAnchoredPosition(Vec2(-2000, 0));
  list->SnapTo(&item);
  EXPECT_NEAR(glm::distance(content.anchoredPosition, first), 0.0f, 1e-3f);
  // The item sits `offset` units from the view's left edge: offset - its place in the content.
  EXPECT_NEAR(first.x, list->offset - item.anchoredPosition.x, 1e-2f);
  at("/Canvas/LevelSelectionPanel/SummerLevelsPannel").setActive(false);
  EXPECT_EQ(ScrollViewTargetElement::Instance->get(), nullptr);
}

TEST_F(WidgetsTest, TheDailyPictureWobblesEndlesslyOnceItsPanelOpens) {
  EXPECT_EQ(AnimationScript::Instance->get(), nullptr);
  ASSERT_EQ(cmd("click /Canvas/MenuPanel/Corner/DailyRewards")["ok"], true);
  step();
  AnimationScript* wobble = AnimationScript::Instance->get();
  ASSERT_TRUE(wobble);
  ASSERT_TRUE(wobble->wobble());
  EXPECT_TRUE(wobble->wobble()->isPlaying());
  advance(3.5);
  // Three loops within 3.5 seconds allow at most about 1.17 seconds for each.
  EXPECT_GE(wobble->wobble()->completedLoops(), 3);
  EXPECT_TRUE(wobble->wobble()->isAlive());
}

TEST_F(WidgetsTest, SharingCopiesTheLinkOnTheDesktopAndSendsAnIntentOnAPhone) {
  SocialMedia_Sharing& share = component<SocialMedia_Sharing>("/Canvas/MenuPanel/Corner/Share");
  ASSERT_EQ(cmd("click /Canvas/MenuPanel/Corner/Share")["ok"], true);
  const std::string text = share.name + " " + std::string(storePageUrl());
  EXPECT_EQ(ApplicationServices::of(engine()).clipboardText(), text);
  // The toast goes through the UI thread, so its work has to finish, and a frame has to run,
  // before the toast is read.
  UiThread::of(engine()).waitIdle();
  step();
  ASSERT_EQ(OsBridge::of(engine()).toasts().size(), 1u);
  EXPECT_EQ(OsBridge::of(engine()).toasts()[0].text, "Link copied");
  EXPECT_TRUE(ToastOverlay::of(engine()).showing());

  OsBridge::Config phone;
  phone.android = true;
  auto bridge = std::make_unique<OsBridge>(engine(), phone);
  // Set to differ from the store page address, which shows that the phone path sends this field.
  share.AppstoreLink = "https://example.com/coachline";
  // A phone's bridge in place of the desktop's.
  OsBridge& android = *bridge;
  engine().addSubsystem(std::move(bridge));
  share.ShareOnAllAppsInstalled();
  ASSERT_EQ(android.startedIntents().size(), 1u);
  const OsBridge::Intent& sent = android.startedIntents()[0];
  EXPECT_EQ(sent.action, "android.intent.action.SEND");
  EXPECT_EQ(sent.type, "text/plain");
  // On the phone the name travels as the subject and the text is the link alone, while the desktop
  // clipboard joins them with a space.
  EXPECT_EQ(sent.extras, (std::vector<std::pair<std::string, std::string>>{
                             {"android.intent.extra.SUBJECT", share.name},
                             {"android.intent.extra.TEXT", "https://example.com/coachline"}}));
}

}  // namespace
}  // namespace cl
