#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/type_registry.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"

namespace cl {

enum class SignalState { Green, Yellow, Red };
inline constexpr std::array<std::string_view, 3> enumNames(SignalState) {
  return {"Green", "Yellow", "Red"};
}

// One signal head of a junction. It shows its state by activating one of three child objects
// (any may be left empty), by colouring a light, and by setting the emission colour of its
// renderer's own material instance. Cars on the approach stop at `stopLine` (its forward is
// the direction of travel it governs; the signal's own transform when none is set).
class TrafficSignal : public Behaviour {
 public:
  Ref<SceneObject> greenObject;
  Ref<SceneObject> yellowObject;
  Ref<SceneObject> redObject;
  Ref<Light> lamp;
  Ref<MeshRenderer> lampRenderer;
  Vec4 greenColor{0.1f, 1.0f, 0.2f, 1.0f};
  Vec4 yellowColor{1.0f, 0.8f, 0.1f, 1.0f};
  Vec4 redColor{1.0f, 0.1f, 0.1f, 1.0f};
  TransformRef stopLine;
  float stopLineHalfWidth = 4.0f;  // metres either side of the line's centre that it covers
  SignalState state = SignalState::Red;

  static void reflect(TypeBuilder<TrafficSignal>& t);

  void setState(SignalState s);
  // The transform cars stop at.
  const Transform& stopTransform() const;
  // Enabled signals of this run, for the cars that look ahead.
  static const std::vector<TrafficSignal*>& active();

  void onEnable() override;
  void onDisable() override;

 private:
  void show();
};

}  // namespace cl
