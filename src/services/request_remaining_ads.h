#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"
#include "platform/services/ad_types.h"

namespace cl {

// Places and shows the banner in its scene; the first one of the run also asks for the
// rewarded advertisement and the medium rectangle (loaded hidden).
class RequestRemainingAds : public Behaviour {
 public:
  AdPosition _bannerPos = AdPosition::Top;

  static void reflect(TypeBuilder<RequestRemainingAds>& t);
  void onStart() override;
};

}  // namespace cl
