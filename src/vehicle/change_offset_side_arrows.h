#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"
#include "platform/render/mesh_renderer.h"

namespace cl {

// A strip of arrows scrolling sideways with game time, on its renderer's own material.
class ChangeOffsetSideArrows : public Behaviour {
 public:
  Ref<MeshRenderer> rend;
  float scrollSpeed = 1.0f;

  static void reflect(TypeBuilder<ChangeOffsetSideArrows>& t);

  void onStart() override;
  void onUpdate() override;
};

}  // namespace cl
