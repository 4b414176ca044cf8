/*
 * Only the kind and the unit id are set here; the rest, the reflected fields included, comes from
 * BannerUnit.
 */
#include "services/native_banner_view_controller.h"

#include "platform/engine/reflection.h"
#include "services/ad_unit_ids.h"

namespace cl {

NativeBannerViewController::NativeBannerViewController()
    : BannerUnit(AdKind::Native, adUnitId(AdKind::Native)) {}

void NativeBannerViewController::reflect(TypeBuilder<NativeBannerViewController>& t) {
  reflectBanner(t);
}

}  // namespace cl
