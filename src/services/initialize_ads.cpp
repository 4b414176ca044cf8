/*
 * On creation the behaviour asks the ads controller to initialize, and does nothing when no
 * controller is returned.
 */
#include "services/initialize_ads.h"

#include "platform/engine/reflection.h"
#include "services/ads_controller.h"

namespace cl {

void InitializeAds::reflect(TypeBuilder<InitializeAds>&) {}

void InitializeAds::onCreate() {
  if (AdsController* ads = AdsController::Instance(engine())) ads->Initialize();
}

}  // namespace cl
