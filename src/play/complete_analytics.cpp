/*
 * Sends the saved Summer level number with a completion event each time the component is enabled.
 */
#include "play/complete_analytics.h"

#include "platform/store/settings_service.h"
#include "play/analytics.h"
#include "state/saved_keys.h"

namespace cl {

void CompleteAnalytics::onEnable() {
  sendAnalyticsEvent(engine(), "Level Complete", read(settings(engine()), keys::kLevelNoSummer));
}

}  // namespace cl
