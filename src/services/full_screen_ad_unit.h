#pragma once

#include <memory>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/ref.h"
#include "platform/engine/type_registry.h"
#include "platform/services/ad_types.h"

namespace cl {

class FullScreenAd;
class SceneObject;

// What the app-open, interstitial and rewarded units share: the load with its log lines, the
// kept advertisement, its events (each with its log line) and the curtain of AdsController
// that the kind lowers when its advertisement opens (the interstitial only), closes or fails.
// After a close the next advertisement is loaded once the kept one can no longer be shown.
class FullScreenAdUnit : public Behaviour {
 public:
  std::string _adUnitId;

  void LoadAd();

  // The texts of one kind's log lines.
  struct Texts {
    const char* prefix;      // "Interstitial ad"
    const char* loading;     // "Loading interstitial ad."
    const char* unexpected;  // the line for an answer with neither advertisement nor error
    const char* showing;     // "Showing interstitial ad."
    const char* notReady;    // "Interstitial ad is not ready yet."
  };

 protected:
  FullScreenAdUnit(AdKind kind, const Texts& texts, std::string adUnitId)
      : _adUnitId(std::move(adUnitId)), kind_(kind), texts_(texts) {}

  // The field that keeps the loaded advertisement (_appOpenAd, _interstitialAd, _rewardedAd).
  virtual std::shared_ptr<FullScreenAd>& kept() = 0;
  virtual void onLoaded() {}
  // The kind's curtain on the run's ads controller; none without one.
  SceneObject* curtain() const;
  void lowerCurtain() const;
  bool holdsShowable();
  bool holdsUnshowable();
  const Texts& texts() const { return texts_; }

 private:
  void listen(FullScreenAd& ad);

  AdKind kind_;
  const Texts& texts_;
};

}  // namespace cl
