#pragma once

#include <memory>
#include <string>

#include "platform/services/ad_types.h"

namespace cl {

class Engine;
class MobileAds;

// A banner view of the ads library: a standard banner, or a medium rectangle (what the
// services file calls the "native" unit). It is drawn by an overlay under "/Platform" at its
// anchor once an advertisement has loaded, unless hidden; a view is shown from its creation
// until hide() is called. Giving the last handle up (or destroy()) removes it from the screen.
class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(MobileAds& ads, std::string adUnitId, AdSize size, AdPosition position);

  static std::shared_ptr<BannerView> create(Engine& engine, const std::string& adUnitId,
                                            AdSize size, AdPosition position);

  void loadAd(const AdRequest& request);
  void show();
  void hide();
  void setPosition(AdPosition position);
  void destroy();
  float getHeightInPixels() const;
  float getWidthInPixels() const;
  ResponseInfo getResponseInfo() const { return response_; }

  AdKind kind() const { return kind_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  const std::string& adUnitId() const { return adUnitId_; }
  // Drawn now: loaded, not hidden, not destroyed.
  bool onScreen() const { return loaded_ && visible_ && !destroyed_; }
  bool destroyed() const { return destroyed_; }

  AdEvent<> OnBannerAdLoaded;
  AdEvent<AdError> OnBannerAdLoadFailed;
  AdEvent<AdValue> OnAdPaid;
  AdEvent<> OnAdImpressionRecorded;
  AdEvent<> OnAdClicked;
  AdEvent<> OnAdFullScreenContentOpened;
  AdEvent<> OnAdFullScreenContentClosed;

  // From the overlay: the viewer pressed the banner.
  void viewerClicked();

 private:
  // Records that the view came on screen and counts an impression for each new advertisement.
  void changed(bool wasOnScreen);

  MobileAds& ads_;
  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
  AdKind kind_;
  ResponseInfo response_;
  bool loaded_ = false;
  bool visible_ = true;
  bool destroyed_ = false;
  bool impressionCounted_ = false;
};

}  // namespace cl
