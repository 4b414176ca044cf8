#pragma once

#include <string>
#include <string_view>

#include "platform/services/ad_types.h"

namespace cl {

// The advertisement unit ids and the consent library's test device, fixed when the game is
// built (COACHLINE_AD_UNIT_APP_OPEN, _BANNER, _NATIVE, _INTERSTITIAL, _REWARDED and
// COACHLINE_ADS_TEST_DEVICE_ID). A unit left empty takes the ads library's published test unit.
std::string adUnitId(AdKind kind);
// 32 hexadecimal digits, or empty when the build names no test device.
std::string_view adsTestDeviceId();

}  // namespace cl
