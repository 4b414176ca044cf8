#pragma once

#include <memory>

#include "services/banner_unit.h"

namespace cl {

// The standard banner unit: an anchored adaptive banner that can be moved to another anchor.
class BannerViewController : public BannerUnit {
 public:
  std::shared_ptr<BannerView> _bannerView2;  // a second slot, never filled

  BannerViewController();
  static void reflect(TypeBuilder<BannerViewController>& t);

  void ChangeBannerPosition(AdPosition adPosition);
};

}  // namespace cl
