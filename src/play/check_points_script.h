#pragma once

#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

class SceneObject;

// On each Summer level object: its marker chain in the order they are reached, and the pump
// props it may hide at start.
class CheckPointsScript : public Behaviour {
 public:
  std::vector<Ref<SceneObject>> check_Points;
  std::vector<Ref<SceneObject>> pump;
  bool activePump = false;

  static void reflect(TypeBuilder<CheckPointsScript>& t);
  void onStart() override;
};

}  // namespace cl
