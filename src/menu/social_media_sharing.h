#pragma once

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

// Hands a subject and a store link to the device's share function. On a phone that is a
// plain-text send intent started by the current activity; on the desktop the text goes on the
// clipboard and the toast "Link copied" says so. An empty AppstoreLink shares the game's store
// page.
class SocialMedia_Sharing : public Behaviour {
 public:
  std::string AppstoreLink;
  std::string name;

  static constexpr const char* kCopiedToast = "Link copied";

  static void reflect(TypeBuilder<SocialMedia_Sharing>& t);

  void ShareOnAllAppsInstalled();
  std::string link() const;
};

}  // namespace cl
