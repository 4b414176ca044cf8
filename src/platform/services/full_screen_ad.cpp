/*
 * Takes an advertisement from its request to its end through the states Loaded, Showing and Closed
 * or Destroyed. load() asks the network and hands over a finished object through
 * MobileAds::later(); show() moves it to Showing and gives it to the overlay. The overlay then
 * reports back through viewerClicked(), watchedToEnd() and viewerClosed(), which do nothing
 * outside Showing.
 */
#include "platform/services/full_screen_ad.h"

#include "platform/engine/engine.h"
#include "platform/engine/enum_names.h"
#include "platform/services/full_screen_ad_overlay.h"

namespace cl {

namespace {
// What an impression of each kind earns, in millionths of a dollar.
long long valueOf(AdKind kind) {
  // In millionths, 1800 stands for 0.0018 dollars.
  switch (kind) {
    case AdKind::AppOpen:
      return 1200;
    case AdKind::Interstitial:
      return 1800;
    case AdKind::Rewarded:
      return 2500;
    default:
      return 100;
  }
}
}  // namespace

FullScreenAd::FullScreenAd(MobileAds& ads, AdKind kind, std::string adUnitId, ResponseInfo response)
    : ads_(ads),
      kind_(kind),
      adUnitId_(std::move(adUnitId)),
      response_(std::move(response)),
      expires_(ads.now() + std::chrono::duration_cast<MobileAds::Clock::duration>(
                               std::chrono::duration<double>(ads.network().expirySeconds(kind)))) {}

void FullScreenAd::load(Engine& engine, AdKind kind, const std::string& adUnitId,
                        const AdRequest& /*request*/, LoadCallback done) {
  MobileAds& ads = MobileAds::of(engine);
  std::string why;
  // A refusal leaves no "request" record and still answers through later(), so `done` never runs
  // inside load() itself.
  if (!ads.mayRequest(kind, why)) {
    engine.log().error("Ads: " + why);
    ads.later(0.0, [done = std::move(done), why] {
      if (done) done(nullptr, AdError{AdError::kInvalidRequest, why});
    });
    return;
  }
  ads.record(kind, "request");
  // The outcome is settled here; only its delivery waits for the latency. Expiry counts from that
  // delivery, when the object is constructed.
  AdNetwork::Answer answer = ads.network().answer(kind, adUnitId);
  ads.later(answer.latencySeconds, [&ads, kind, adUnitId, answer, done = std::move(done)] {
    if (answer.error) {
      ads.record(kind, "failed");
      if (done) done(nullptr, answer.error);
      return;
    }
    ads.record(kind, "loaded");
    if (done)
      done(std::make_shared<FullScreenAd>(ads, kind, adUnitId, answer.response), std::nullopt);
  });
}

bool FullScreenAd::canShowAd() const {
  return state_ == State::Loaded && ads_.now() < expires_;
}

void FullScreenAd::show() {
  show(nullptr);
}

void FullScreenAd::show(std::function<void(const Reward&)> onUserEarnedReward) {
  // None of these refusals changes the state, so an ad turned away because another is showing can
  // be tried again until it expires.
  if (state_ != State::Loaded)
    return fail({AdError::kAlreadyShown, "The ad has already been shown."});
  if (ads_.now() >= expires_) return fail({AdError::kNotReady, "The ad has expired."});
  // setShowing() is not undone on close, so the remembered ad must also say that it is still on
  // screen.
  if (auto other = ads_.showing(); other && other->onScreen())
    return fail({AdError::kAnotherAdShowing, "Another full screen ad is showing."});
  if (ads_.network().showFails(kind_))
    return fail({AdError::kInternalError, "The ad could not be shown."});
  state_ = State::Showing;
  onReward_ = std::move(onUserEarnedReward);
  ads_.setShowing(shared_from_this());
  ads_.record(kind_, "shown");
  FullScreenAdOverlay::of(ads_.engine()).present(shared_from_this());
  // The queued call does not keep the ad alive, and an ad closed or destroyed before it runs
  // raises none of these three events.
  std::weak_ptr<FullScreenAd> weak = weak_from_this();
  ads_.later(0.0, [weak] {
    auto self = weak.lock();
    if (!self || self->state_ != State::Showing) return;
    self->OnAdFullScreenContentOpened.invoke();
    self->OnAdImpressionRecorded.invoke();
    self->OnAdPaid.invoke(AdValue{valueOf(self->kind_), "USD"});
  });
}

void FullScreenAd::fail(AdError error) {
  ads_.record(kind_, "failed");
  std::weak_ptr<FullScreenAd> weak = weak_from_this();
  ads_.later(0.0, [weak, error] {
    if (auto self = weak.lock()) self->OnAdFullScreenContentFailed.invoke(error);
  });
}

void FullScreenAd::destroy() {
  bool wasShowing = state_ == State::Showing;
  state_ = State::Destroyed;
  // Only an ad that was showing may dismiss: otherwise the shared overlay could be holding another
  // one.
  if (wasShowing) FullScreenAdOverlay::of(ads_.engine()).dismiss();
}

void FullScreenAd::viewerClicked() {
  if (state_ != State::Showing) return;
  ads_.record(kind_, "clicked");
  OnAdClicked.invoke();
}

void FullScreenAd::watchedToEnd() {
  // The overlay calls this on every update past the end; rewarded_ lets the first call through
  // only.
  if (state_ != State::Showing || rewarded_ || kind_ != AdKind::Rewarded) return;
  rewarded_ = true;
  ads_.record(kind_, "reward");
  if (onReward_) onReward_(Reward{1.0, "Reward"});
}

void FullScreenAd::viewerClosed() {
  if (state_ != State::Showing) return;
  // State and overlay are settled before the event, so a handler may show the next ad at once.
  state_ = State::Closed;
  ads_.record(kind_, "closed");
  FullScreenAdOverlay::of(ads_.engine()).dismiss();
  OnAdFullScreenContentClosed.invoke();
}

}  // namespace cl
