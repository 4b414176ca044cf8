/*
 * Compares the application's own version with the number held in the remote configuration asset
 * and switches the panel on or off to match. VersionUpdateLink is a separate action that opens the
 * store page.
 */
#include "services/version_updater.h"

#include "platform/engine/engine.h"
#include "platform/engine/number_text.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "platform/services/application_services.h"
#include "state/store_page.h"

namespace cl {

void VersionUpdater::reflect(TypeBuilder<VersionUpdater>& t) {
  t.field("remoteConfigAdsData", &VersionUpdater::remoteConfigAdsData)
      .field("_Pannel", &VersionUpdater::_Pannel)
      .method("IsUpdateVersionAvailable", &VersionUpdater::IsUpdateVersionAvailable)
      .method("Status", &VersionUpdater::Status)
      .method("VersionUpdateLink", &VersionUpdater::VersionUpdateLink);
}

std::optional<double> VersionUpdater::parseVersion(std::string_view text) {
  double version = 0.0;
  if (!parseNumber(text, version)) return std::nullopt;
  return version;
}

void VersionUpdater::IsUpdateVersionAvailable() {
  log().error("No Version Update");
  auto version = parseVersion(ApplicationServices::of(engine()).version());
  // An unreadable version leaves the panel in its present state, since Status is not reached.
  if (!version) return;
  log().plain(formatNumber(*version));
  double newest = remoteConfigAdsData ? remoteConfigAdsData->UpdateVersionStatus() : 0.0;
  // Equal versions hide the panel: 1.2 against 1.3 shows it, 1.3 against 1.3 does not. With no
  // asset set, newest is 0.0, so a positive version hides it too.
  Status(*version < newest);
}

void VersionUpdater::Status(bool isActive) {
  if (SceneObject* panel = _Pannel.get()) panel->setActive(isActive);
}

void VersionUpdater::VersionUpdateLink() {
  ApplicationServices::of(engine()).openUrl(storePageUrl(), "VersionUpdater");
}

}  // namespace cl
