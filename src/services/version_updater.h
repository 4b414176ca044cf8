#pragma once

#include <optional>
#include <string_view>

#include "platform/engine/assets.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/ref.h"
#include "services/remote_config_ads_data.h"

namespace cl {

class SceneObject;

// The update-available panel: shown when the application's version is below the newest one
// published remotely, with a link to the store page.
class VersionUpdater : public Behaviour {
 public:
  AssetRef<RemoteConfigAdsData> remoteConfigAdsData;
  Ref<SceneObject> _Pannel;

  static void reflect(TypeBuilder<VersionUpdater>& t);

  void IsUpdateVersionAvailable();
  void Status(bool isActive);
  void VersionUpdateLink();

  // The version text as a number, whatever the device's number format; none unless the whole
  // text is one number ("1.2" reads, "1.2.3" and "1,2" do not).
  static std::optional<double> parseVersion(std::string_view text);
};

}  // namespace cl
