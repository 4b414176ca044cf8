#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

// Starts one of the cut scenes kept as its children.
class CutSceneHandler : public Behaviour {
 public:
  int cutscene = 0;

  static void reflect(TypeBuilder<CutSceneHandler>& t);
  void onStart() override;
};

}  // namespace cl
