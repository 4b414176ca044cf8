#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/ad_types.h"
#include "platform/services/mobile_ads.h"

namespace cl {

class Engine;

// A loaded app-open, interstitial or rewarded advertisement. Loading asks the simulated network
// and answers after its latency; a loaded one can be shown once, until it expires. Shown, it
// covers the screen as the overlay "/Platform/FullScreenAd" until the viewer closes it; a
// rewarded one reports the reward only when it was watched to its end.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  // Receives the advertisement, or none and the error.
  using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

  FullScreenAd(MobileAds& ads, AdKind kind, std::string adUnitId, ResponseInfo response);

  // `kind` is AppOpen, Interstitial or Rewarded.
  static void load(Engine& engine, AdKind kind, const std::string& adUnitId,
                   const AdRequest& request, LoadCallback done);

  AdKind kind() const { return kind_; }
  const std::string& adUnitId() const { return adUnitId_; }
  // Loaded, not shown yet, not expired and not destroyed.
  bool canShowAd() const;
  void show();
  // A rewarded advertisement: `onUserEarnedReward` hears the reward once it has been watched.
  void show(std::function<void(const Reward&)> onUserEarnedReward);
  ResponseInfo getResponseInfo() const { return response_; }
  // Gives the advertisement up; one on screen leaves it without a closed event.
  void destroy();

  AdEvent<AdValue> OnAdPaid;
  AdEvent<> OnAdImpressionRecorded;
  AdEvent<> OnAdClicked;
  AdEvent<> OnAdFullScreenContentOpened;
  AdEvent<> OnAdFullScreenContentClosed;
  AdEvent<AdError> OnAdFullScreenContentFailed;

  // ---- from the overlay, as the viewer acts ----
  void viewerClicked();
  // The rewarded video ran to its end: the reward is reported (once, and never after a close).
  void watchedToEnd();
  // The viewer closed it; a second close changes nothing.
  void viewerClosed();
  bool onScreen() const { return state_ == State::Showing; }

 private:
  enum class State { Loaded, Showing, Closed, Destroyed };
  void fail(AdError error);

  MobileAds& ads_;
  AdKind kind_;
  std::string adUnitId_;
  ResponseInfo response_;
  MobileAds::Clock::time_point expires_;
  State state_ = State::Loaded;
  std::function<void(const Reward&)> onReward_;
  bool rewarded_ = false;
};

}  // namespace cl
