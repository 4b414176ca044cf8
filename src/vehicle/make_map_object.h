#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/image.h"

namespace cl {

// Marks its object for the minimap with `iconImage` from its start until it is destroyed.
class MakeMapObject : public Behaviour {
 public:
  Ref<Image> iconImage;

  static void reflect(TypeBuilder<MakeMapObject>& t);

  void onStart() override;
  void onDestroy() override;
};

}  // namespace cl
