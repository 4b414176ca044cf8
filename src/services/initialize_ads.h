#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

// Starts the advertisements where it stands, without waiting for the services chain; the ads
// library still starts only once when both paths run.
class InitializeAds : public Behaviour {
 public:
  static void reflect(TypeBuilder<InitializeAds>& t);
  void onCreate() override;
};

}  // namespace cl
