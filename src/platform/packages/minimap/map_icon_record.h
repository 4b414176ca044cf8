#pragma once

#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/image.h"

namespace cl {

// One marked object and its icon on the map. Both are weak handles: either may be destroyed
// (with its scene, say) and the controller drops the record at its next look.
struct MapIconRecord {
  Ref<Image> icon;
  Ref<SceneObject> owner;

  Image* getIcon() const { return icon.get(); }
  void setIcon(Image* i) { icon.reset(i); }
  SceneObject* getOwner() const { return owner.get(); }
  void setOwner(SceneObject* o) { owner.reset(o); }
};

}  // namespace cl
