/*
 * Builds a share text from name and link() and sends it by one of two routes, chosen by whether
 * the bridge reports Android. The share operation is exposed to data through reflect.
 */
#include "menu/social_media_sharing.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/services/application_services.h"
#include "platform/services/os_bridge.h"
#include "state/store_page.h"

namespace cl {

void SocialMedia_Sharing::reflect(TypeBuilder<SocialMedia_Sharing>& t) {
  t.field("AppstoreLink", &SocialMedia_Sharing::AppstoreLink)
      .field("name", &SocialMedia_Sharing::name)
      .method("ShareOnAllAppsInstalled", &SocialMedia_Sharing::ShareOnAllAppsInstalled);
}

// A filled AppstoreLink wins over the store page address, and both share routes get their link
// here.
std::string SocialMedia_Sharing::link() const {
  return AppstoreLink.empty() ? std::string(storePageUrl()) : AppstoreLink;
}

void SocialMedia_Sharing::ShareOnAllAppsInstalled() {
  OsBridge& bridge = OsBridge::of(engine());
  if (bridge.android()) {
    OsBridge::Intent intent;
    intent.action = OsBridge::Intent::ACTION_SEND;
    intent.type = "text/plain";
    intent.extras = {{OsBridge::Intent::EXTRA_SUBJECT, name},
                     {OsBridge::Intent::EXTRA_TEXT, link()}};
    std::string error;
    // A failed start is only logged. The return below keeps the Android route from falling through
    // to the clipboard.
    if (!bridge.startActivity(std::move(intent), error))
      log().error("SocialMedia_Sharing: the share could not start: " + error);
    return;
  }
  // An empty name is left out together with its separating space, so the text is then the link
  // alone.
  ApplicationServices::of(engine()).setClipboardText(name.empty() ? link() : name + " " + link());
  bridge.showToast(kCopiedToast);
}

}  // namespace cl
