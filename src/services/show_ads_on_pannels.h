#pragma once

#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/ref.h"
#include "platform/ui/button.h"

namespace cl {

// A panel that plays an interstitial when it opens (its buttons wait for it) and then swaps the
// banner for the medium-rectangle banner or the cross-promotion banner; without advertisements
// it swaps them at once. Closing the panel swaps them back.
class ShowAdsOnPannels : public Behaviour {
 public:
  bool IsNative = false;
  bool IsCpBanner = true;
  float _waitPlayAds = 2.0f;  // real seconds before the interstitial's curtain
  std::vector<Ref<Button>> _buttons;

  static void reflect(TypeBuilder<ShowAdsOnPannels>& t);

  void onEnable() override;
  void onDisable() override;
  void IsInteractableButton(bool flag);

 private:
  Routine PlayAds();
  void showPanelBanners();
  bool curtainRaised_ = false;  // by this panel, not lowered yet
};

}  // namespace cl
