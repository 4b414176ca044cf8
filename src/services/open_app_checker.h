#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

// A full-screen panel: while it is open no banner shows and the app-open advertisement is held
// back on return to the foreground; closing it brings back what was showing.
class OpenAppChecker : public Behaviour {
 public:
  bool isBannerShow = false;
  bool isBannerNativeShow = false;
  bool isBannerCPShow = false;
  bool isBannerNativeCPShow = false;

  static void reflect(TypeBuilder<OpenAppChecker>& t);

  void onEnable() override;
  void onDisable() override;
};

}  // namespace cl
