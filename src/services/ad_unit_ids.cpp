/*
 * Chooses the advertisement ids at compile time: macros set by the build win, and adUnitId turns
 * to the ads library's test unit for the same kind when a macro is empty.
 */
#include "services/ad_unit_ids.h"

#include "platform/services/mobile_ads.h"

#ifndef COACHLINE_AD_UNIT_APP_OPEN
// The guards let the build define each macro separately.
#define COACHLINE_AD_UNIT_APP_OPEN ""
#endif
#ifndef COACHLINE_AD_UNIT_BANNER
#define COACHLINE_AD_UNIT_BANNER ""
#endif
#ifndef COACHLINE_AD_UNIT_NATIVE
#define COACHLINE_AD_UNIT_NATIVE ""
#endif
#ifndef COACHLINE_AD_UNIT_INTERSTITIAL
#define COACHLINE_AD_UNIT_INTERSTITIAL ""
#endif
#ifndef COACHLINE_AD_UNIT_REWARDED
#define COACHLINE_AD_UNIT_REWARDED ""
#endif
#ifndef COACHLINE_ADS_TEST_DEVICE_ID
#define COACHLINE_ADS_TEST_DEVICE_ID ""
#endif

namespace cl {

std::string adUnitId(AdKind kind) {
  // Stays empty if kind matches no case, so such a value also ends at the test unit.
  std::string_view built;
  switch (kind) {
    case AdKind::AppOpen:
      built = COACHLINE_AD_UNIT_APP_OPEN;
      break;
    case AdKind::Banner:
      built = COACHLINE_AD_UNIT_BANNER;
      break;
    case AdKind::Native:
      built = COACHLINE_AD_UNIT_NATIVE;
      break;
    case AdKind::Interstitial:
      built = COACHLINE_AD_UNIT_INTERSTITIAL;
      break;
    case AdKind::Rewarded:
      built = COACHLINE_AD_UNIT_REWARDED;
      break;
  }
  return built.empty() ? MobileAds::testAdUnitId(kind) : std::string(built);
}

std::string_view adsTestDeviceId() {
  // The view refers to a string literal, which lives for the whole run.
  return COACHLINE_ADS_TEST_DEVICE_ID;
}

}  // namespace cl
