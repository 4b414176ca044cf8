#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

// A panel that swaps the banner for the medium-rectangle banner or the cross-promotion banner
// while it is open (after any interstitial curtain has gone), and puts the banner back after.
class NativeAdScript : public Behaviour {
 public:
  float Delay = 0.1f;  // real seconds
  bool IsNative = false;
  bool IsCpBanner = false;
  bool isbanner = false;  // the banner was up when the panel opened

  static void reflect(TypeBuilder<NativeAdScript>& t);

  void onEnable() override;
  void onDisable() override;

 private:
  Routine swapBanners();
};

}  // namespace cl
