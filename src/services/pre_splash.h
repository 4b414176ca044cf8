#pragma once

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

// The first scene's only behaviour: waits three seconds of game time, then loads the next
// scene in place of this one.
class PreSplash : public Behaviour {
 public:
  std::string _SceneName = "MainMenu";
  const float adRequestDealy = 3.0f;

  static void reflect(TypeBuilder<PreSplash>& t);
  void onStart() override;

 private:
  Routine loadNext();
};

}  // namespace cl
