#pragma once

#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"
#include "platform/packages/minimap/map_icon_record.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace cl {

// Draws the marked objects of the level on the map. Put it on the map canvas (or any object)
// with the map camera and the rect that shows that camera's picture (a RawImage, say).
//
// The records are class-wide: objects register and remove themselves through the static
// calls, whether or not a controller is up yet. Every `updateInterval` seconds of game time the
// controller places each icon where its owner appears in the map camera's view, mapped into
// `mapRect`. Icons whose owner is out of view are hidden, or held at the edge with clampToEdge.
class MinimapController : public Behaviour {
 public:
  Ref<Camera> mapCamera;
  Ref<RectTransform> mapRect;
  Ref<RectTransform> iconLayer;  // parent of the icons; none: mapRect itself
  float updateInterval = 0.5f;
  bool clampToEdge = false;

  static void reflect(TypeBuilder<MinimapController>& t);

  // Makes a copy of `iconTemplate` (sprite, colour, size) under the map's icon layer and keeps a
  // record of it with `owner`. Without a live controller the icon waits, hidden, for one.
  static void registerMapObject(SceneObject& owner, Image& iconTemplate);
  // Destroys the icons of every record of `owner` and drops those records.
  static void removeMapObject(SceneObject& owner);
  static const std::vector<MapIconRecord>& mapObjects();
  // The controller icons go under (the most recently enabled); none when there is none.
  static MinimapController* current();

  // Places every icon now and restarts the interval.
  void refresh();
  // Where a world point appears in the icon layer's local space; false when out of view.
  bool mapPoint(Vec3 world, Vec2& local) const;

  void onEnable() override;
  void onDisable() override;
  void onUpdate() override;

 private:
  RectTransform* layer() const;
  void adopt(MapIconRecord& record);
  void place(MapIconRecord& record);
  float clock_ = 0.0f;
};

}  // namespace cl
