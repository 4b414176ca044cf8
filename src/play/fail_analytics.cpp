/*
 * Sends the saved Summer level number with a failure event each time the component is enabled.
 */
#include "play/fail_analytics.h"

#include "platform/store/settings_service.h"
#include "play/analytics.h"
#include "state/saved_keys.h"

namespace cl {

void FailAnalytics::onEnable() {
  sendAnalyticsEvent(engine(), "Level Fail ", read(settings(engine()), keys::kLevelNoSummer));
}

}  // namespace cl
