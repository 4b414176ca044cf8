/*
 * Draws the advertisement on screen and turns presses and passing real time into calls on it.
 * build() creates the widgets hidden, present() fills them for one ad, and onUpdate() works out
 * countdown, progress and button from the time elapsed. Closing goes round through the ad: the
 * overlay calls viewerClosed(), which calls dismiss() here, which drops the ad. An empty ad_ means
 * that nothing is being shown.
 */
#include "platform/services/full_screen_ad_overlay.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/services/full_screen_ad.h"
#include "platform/services/overlay_builder.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace cl {

namespace {

struct Look {
  Vec4 background;
  const char* headline;
  const char* kind;
};

// The default branch serves interstitials and would also take a kind added later.
Look lookOf(AdKind kind) {
  switch (kind) {
    case AdKind::AppOpen:
      return {Vec4(0.1f, 0.32f, 0.5f, 1.0f), "Welcome back!", "App open advertisement"};
    case AdKind::Rewarded:
      return {Vec4(0.36f, 0.16f, 0.46f, 1.0f), "Watch to earn your reward", "Rewarded video"};
    default:
      return {Vec4(0.12f, 0.36f, 0.24f, 1.0f), "Your advertisement here",
              "Interstitial advertisement"};
  }
}

OverlayPlace at(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = Vec2(0.5f)) {
  return {anchor, anchor, position, size, pivot};
}

// Rounds up, so 0.3 seconds left reads "1" and zero is not shown while time remains; negative
// input counts as zero.
std::string wholeSeconds(double seconds) {
  return std::to_string(static_cast<int>(std::ceil(std::max(seconds, 0.0))));
}

}  // namespace

FullScreenAdOverlay& FullScreenAdOverlay::of(Engine& engine) {
  return OverlayBuilder::overlay<FullScreenAdOverlay>(engine, "FullScreenAd", kSortOrder);
}

void FullScreenAdOverlay::build() {
  SceneObject& picture =
      OverlayBuilder::box(object(), "Picture", OverlayPlace::fill(), Vec4(1.0f), false);
  // The listeners hold this Ref and test it on each press; ad_ is tested as well, since it is
  // empty between ads.
  Ref<FullScreenAdOverlay> self(this);
  picture.addComponent<Button>()->onClick.addListener([self] {
    FullScreenAdOverlay* overlay = self.get();
    if (overlay && overlay->ad_) overlay->ad_->viewerClicked();
  });
  SceneObject& badge = OverlayBuilder::box(
      picture, "Badge",
      at(Vec2(0.0f, 1.0f), Vec2(28.0f, -28.0f), Vec2(64.0f, 36.0f), Vec2(0.0f, 1.0f)),
      Vec4(1.0f, 0.8f, 0.2f, 1.0f));
  OverlayBuilder::label(badge, "Text", "Ad", 22, OverlayPlace::fill(), Vec4(0.1f, 0.1f, 0.1f, 1.0f),
                        true);
  OverlayBuilder::label(
      picture, "Network", "Coachline Ad Network (simulated)", 22,
      at(Vec2(0.0f, 1.0f), Vec2(110.0f, -46.0f), Vec2(600.0f, 40.0f), Vec2(0.0f, 0.5f)),
      Vec4(1.0f, 1.0f, 1.0f, 0.8f))
      .alignment = TextAlignment::MiddleLeft;
  OverlayBuilder::box(picture, "Frame", at(Vec2(0.5f), Vec2(0.0f, 40.0f), Vec2(820.0f, 360.0f)),
                      Vec4(1.0f, 1.0f, 1.0f, 0.12f));
  headline_ = Ref<Text>(&OverlayBuilder::label(
      picture, "Headline", "", 58, at(Vec2(0.5f), Vec2(0.0f, 90.0f), Vec2(780.0f, 90.0f)),
      Vec4(1.0f), true));
  detail_ = Ref<Text>(&OverlayBuilder::label(
      picture, "Detail", "", 26, at(Vec2(0.5f), Vec2(0.0f, -10.0f), Vec2(780.0f, 80.0f)),
      Vec4(1.0f, 1.0f, 1.0f, 0.85f)));
  countdown_ = Ref<Text>(&OverlayBuilder::label(
      picture, "Countdown", "", 28, at(Vec2(0.5f, 0.0f), Vec2(0.0f, 110.0f), Vec2(700.0f, 44.0f)),
      Vec4(1.0f)));
  SceneObject& progress = OverlayBuilder::box(
      picture, "Progress", at(Vec2(0.5f, 0.0f), Vec2(0.0f, 70.0f), Vec2(700.0f, 14.0f)),
      Vec4(1.0f, 1.0f, 1.0f, 0.25f), false);
  SceneObject& fill = OverlayBuilder::box(progress, "Fill", OverlayPlace::fill(),
                                          Vec4(1.0f, 0.8f, 0.2f, 1.0f), false);
  Image* fillImage = fill.getComponent<Image>();
  fillImage->fillMethod = FillMethod::Horizontal;
  fillImage->setFillAmount(0.0f);
  // The button hangs beside the picture, not under it, so hiding the picture does not hide it and
  // setVisible() must switch it off too.
  Button& close = OverlayBuilder::button(
      object(), "Close", "Close",
      at(Vec2(1.0f, 1.0f), Vec2(-28.0f, -28.0f), Vec2(230.0f, 64.0f), Vec2(1.0f, 1.0f)),
      Vec4(0.0f, 0.0f, 0.0f, 0.7f), 24);
  close.onClick.addListener([self] {
    if (FullScreenAdOverlay* overlay = self.get()) overlay->pressClose();
  });
  picture_ = Ref<SceneObject>(&picture);
  close_ = Ref<SceneObject>(&close.object());
  closeLabel_ = Ref<Text>(close.object().getComponentInChildren<Text>(true));
  progress_ = Ref<SceneObject>(&progress);
  progressFill_ = Ref<Image>(fillImage);
  // Must follow the assignments above, because setVisible() works through picture_ and close_.
  setVisible(false);
}

void FullScreenAdOverlay::setVisible(bool visible) {
  if (SceneObject* picture = picture_.get()) picture->setActive(visible);
  // Showing does not turn the button on: whether it may appear depends on the kind of ad, which
  // onUpdate() decides.
  if (!visible)
    if (SceneObject* close = close_.get()) close->setActive(false);
}

void FullScreenAdOverlay::present(std::shared_ptr<FullScreenAd> ad) {
  ad_ = std::move(ad);
  shownAt_ = time().realtimeSinceStartup;
  // Decided once per showing, so the simulated viewer cannot change his mind midway. The network
  // is asked for rewarded ads only.
  skips_ = ad_->kind() == AdKind::Rewarded && !MobileAds::of(engine()).network().watchesToEnd();
  Look look = lookOf(ad_->kind());
  if (Image* picture = picture_ ? picture_->getComponent<Image>() : nullptr)
    picture->color = look.background;
  if (Text* t = headline_.get()) t->setText(look.headline);
  if (Text* t = detail_.get()) t->setText(std::string(look.kind) + "  |  " + ad_->adUnitId());
  if (SceneObject* p = progress_.get()) p->setActive(ad_->kind() == AdKind::Rewarded);
  setVisible(true);
  // Fills countdown, bar and button right away, so nothing left from the previous ad is seen.
  onUpdate();
}

void FullScreenAdOverlay::dismiss() {
  // Reached from viewerClosed() and destroy(), both of which have already left the Showing state.
  ad_.reset();
  setVisible(false);
}

void FullScreenAdOverlay::pressClose() {
  // The local copy keeps the ad alive while viewerClosed() runs, as dismiss() releases the
  // overlay's own pointer in the middle of it.
  if (auto ad = ad_) ad->viewerClosed();  // closes this overlay through dismiss()
}

void FullScreenAdOverlay::onUpdate() {
  if (!ad_) return;
  const double elapsed = time().realtimeSinceStartup - shownAt_;
  std::string countdown;
  std::string closeText = "Close";
  bool closable = true;
  switch (ad_->kind()) {
    case AdKind::Rewarded: {
      // With 5 seconds in all and 2 elapsed, 3 are left: the bar stands at 0.4, the text says
      // "Reward in 3 s" and the button "Skip".
      double left = kRewardedVideoSeconds - elapsed;
      if (Image* fill = progressFill_.get())
        fill->setFillAmount(static_cast<float>(elapsed / kRewardedVideoSeconds));
      if (left > 0.0) {
        countdown = "Reward in " + wholeSeconds(left) + " s";
        closeText = "Skip";
      } else {
        countdown = "Reward earned";
        ad_->watchedToEnd();
      }
      // The test on `left` makes the reward win: if one slow frame jumps from 0.5 to 5.2 seconds,
      // the video counts as watched and is not skipped.
      if (skips_ && left > 0.0 && elapsed >= kSkipSeconds) {
        ad_->viewerClosed();  // the viewer skips it, as the services file says
        return;
      }
      break;
    }
    case AdKind::Interstitial: {
      double left = kInterstitialCloseSeconds - elapsed;
      // After 3.2 of 5 seconds, 1.8 are left: the text says 2 s and the button stays hidden.
      closable = left <= 0.0;
      if (!closable) countdown = "You can close this ad in " + wholeSeconds(left) + " s";
      break;
    }
    default:
      closeText = "Continue to app";
      break;
  }
  // The reward callback may have destroyed the ad, which empties ad_ through dismiss(). Going on
  // would switch the close button on again over no advertisement.
  if (!ad_) return;
  if (Text* t = countdown_.get()) t->setText(countdown);
  if (Text* t = closeLabel_.get()) t->setText(closeText);
  if (SceneObject* close = close_.get()) close->setActive(closable);
}

}  // namespace cl
