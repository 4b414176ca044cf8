/*
 * Registers the banner record's fields by name; the two templated records do this in the header,
 * where a template's body has to be visible.
 */
#include "services/remote_config_ads_records.h"

#include "platform/engine/reflection.h"

namespace cl {

void BannerCpData::reflect(TypeBuilder<BannerCpData>& t) {
  t.field("remoteConfigAdsKey", &BannerCpData::remoteConfigAdsKey)
      .field("isUsed", &BannerCpData::isUsed)
      .field("Adbg", &BannerCpData::Adbg)
      .field("Icon1", &BannerCpData::Icon1)
      .field("Icon2", &BannerCpData::Icon2)
      .field("Icon3", &BannerCpData::Icon3)
      .field("ADPackageName", &BannerCpData::ADPackageName);
}

}  // namespace cl
