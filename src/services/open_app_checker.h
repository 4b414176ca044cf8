#pragma once

#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/class_values.h"
#include "platform/engine/ref.h"
#include "platform/engine/type_registry.h"

namespace cl {

// A full-screen panel: while it is open no banner shows and the app-open advertisement is held
// back on return to the foreground; closing it brings back what was showing. When one such
// panel opens before another closes (the garage handing over to the selection), the last one
// open brings the banners back.
class OpenAppChecker : public Behaviour {
 public:
  bool isBannerShow = false;
  bool isBannerNativeShow = false;
  bool isBannerCPShow = false;
  bool isBannerNativeCPShow = false;

  static void reflect(TypeBuilder<OpenAppChecker>& t);

  void onEnable() override;
  void onDisable() override;

 private:
  static inline ClassValue<std::vector<Ref<OpenAppChecker>>> open_{};
};

}  // namespace cl
