/*
 * Drives one banner view from request to click. loadAd() asks MobileAds for leave, takes the
 * network's answer and applies it later, through a weak pointer so that a pending load does not
 * keep the view alive. Loading, visibility and destruction together decide onScreen(), and
 * changed() compares it before and after a step to record a showing and count its impression.
 */
#include "platform/services/banner_view.h"

#include "platform/engine/engine.h"
#include "platform/services/application_services.h"
#include "platform/services/banner_overlay.h"
#include "platform/services/mobile_ads.h"

namespace cl {

namespace {
constexpr float kBaseDpi = 160.0f;  // a density-independent pixel is a pixel at this density

bool isMediumRectangle(AdSize size) {
  return size.width == AdSize::mediumRectangle().width &&
         size.height == AdSize::mediumRectangle().height;
}
}  // namespace

BannerView::BannerView(MobileAds& ads, std::string adUnitId, AdSize size, AdPosition position)
    : ads_(ads),
      adUnitId_(std::move(adUnitId)),
      size_(size),
      position_(position),
      kind_(isMediumRectangle(size) ? AdKind::Native : AdKind::Banner) {}

std::shared_ptr<BannerView> BannerView::create(Engine& engine, const std::string& adUnitId,
                                               AdSize size, AdPosition position) {
  // loadAd() relies on weak_from_this(), which gives a usable handle only when a shared_ptr owns
  // the view. The overlay holds it weakly, so the returned pointer is the owning one.
  auto view = std::make_shared<BannerView>(MobileAds::of(engine), adUnitId, size, position);
  BannerOverlay::create(engine, view);
  return view;
}

void BannerView::loadAd(const AdRequest& /*request*/) {
  if (destroyed_) return;
  std::string why;
  std::weak_ptr<BannerView> weak = weak_from_this();
  if (!ads_.mayRequest(kind_, why)) {
    ads_.engine().log().error("Ads: " + why);
    ads_.later(0.0, [weak, why] {
      if (auto self = weak.lock())
        self->OnBannerAdLoadFailed.invoke({AdError::kInvalidRequest, why});
    });
    return;
  }
  ads_.record(kind_, "request");
  AdNetwork::Answer answer = ads_.network().answer(kind_, adUnitId_);
  ads_.later(answer.latencySeconds, [weak, answer] {
    auto self = weak.lock();
    if (!self || self->destroyed_) return;
    if (answer.error) {
      self->ads_.record(self->kind_, "failed");
      self->OnBannerAdLoadFailed.invoke(*answer.error);
      return;
    }
    // Taken before loaded_ changes, since changed() needs the earlier state. A listener that hides
    // the view in OnBannerAdLoaded keeps it from counting as shown.
    bool was = self->onScreen();
    self->loaded_ = true;
    self->response_ = answer.response;
    self->impressionCounted_ = false;
    self->ads_.record(self->kind_, "loaded");
    self->OnBannerAdLoaded.invoke();
    self->changed(was);
  });
}

void BannerView::show() {
  bool was = onScreen();
  visible_ = true;
  changed(was);
}

void BannerView::hide() {
  if (!visible_ || destroyed_) return;
  visible_ = false;
  ads_.record(kind_, "hidden");  // also before its advertisement has come
}

void BannerView::setPosition(AdPosition position) {
  position_ = position;
}

void BannerView::destroy() {
  // The flag takes the view off screen at once, and a load answer that arrives later is dropped.
  destroyed_ = true;
}

float BannerView::getHeightInPixels() const {
  // A height of 50 at 320 dpi gives 50 * 320 / 160 = 100 pixels.
  return size_.height * ApplicationServices::of(ads_.engine()).screenDpi() / kBaseDpi;
}

float BannerView::getWidthInPixels() const {
  return size_.width * ApplicationServices::of(ads_.engine()).screenDpi() / kBaseDpi;
}

void BannerView::viewerClicked() {
  if (!onScreen()) return;
  ads_.record(kind_, "clicked");
  OnAdClicked.invoke();
}

void BannerView::changed(bool wasOnScreen) {
  if (!onScreen() || wasOnScreen) return;
  ads_.record(kind_, "shown");
  // Hiding and showing the same advertisement records "shown" again but pays nothing more, because
  // the flag stays set until the next load.
  if (impressionCounted_) return;
  impressionCounted_ = true;
  OnAdImpressionRecorded.invoke();
  OnAdPaid.invoke(AdValue{kind_ == AdKind::Native ? 300 : 100, "USD"});
}

}  // namespace cl
