/*
 * Supplies the shared banner unit with the banner kind and its id, and adds moving to another
 * anchor.
 */
#include "services/banner_view_controller.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/services/banner_view.h"
#include "services/ad_unit_ids.h"

namespace cl {

BannerViewController::BannerViewController()
    : BannerUnit(AdKind::Banner, adUnitId(AdKind::Banner)) {}

void BannerViewController::reflect(TypeBuilder<BannerViewController>& t) {
  reflectBanner(t);
}

void BannerViewController::ChangeBannerPosition(AdPosition adPosition) {
  GetBannerHeightWidth();
  _BannerPostions = adPosition;
  // Without a view the position is only stored.
  if (_bannerView) _bannerView->setPosition(adPosition);
}

}  // namespace cl
