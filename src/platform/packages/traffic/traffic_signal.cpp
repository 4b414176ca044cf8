/*
 * Keeps a signal's lamps in step with its state and maintains the shared list of enabled signals.
 * Enabling adds the signal to the list and shows the state it already has; later changes go
 * through setState, which stores the new state before showing it.
 */
#include "platform/packages/traffic/traffic_signal.h"

#include <algorithm>

#include "platform/engine/class_values.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"

namespace cl {

namespace {
ClassValue<std::vector<TrafficSignal*>> gActive;
}

void TrafficSignal::reflect(TypeBuilder<TrafficSignal>& t) {
  t.field("greenObject", &TrafficSignal::greenObject)
      .field("yellowObject", &TrafficSignal::yellowObject)
      .field("redObject", &TrafficSignal::redObject)
      .field("lamp", &TrafficSignal::lamp)
      .field("lampRenderer", &TrafficSignal::lampRenderer)
      .field("greenColor", &TrafficSignal::greenColor)
      .field("yellowColor", &TrafficSignal::yellowColor)
      .field("redColor", &TrafficSignal::redColor)
      .field("stopLine", &TrafficSignal::stopLine)
      .field("stopLineHalfWidth", &TrafficSignal::stopLineHalfWidth)
      .field("state", &TrafficSignal::state);
}

const std::vector<TrafficSignal*>& TrafficSignal::active() {
  return gActive.get();
}

void TrafficSignal::onEnable() {
  // The list holds raw pointers, so onDisable has to take this entry out again.
  gActive.get().push_back(this);
  show();
}

void TrafficSignal::onDisable() {
  std::erase(gActive.get(), this);
}

const Transform& TrafficSignal::stopTransform() const {
  if (Transform* t = stopLine.get()) return *t;
  return transform();
}

// Assigning the state field directly leaves the lamps as they were until show() next runs.
void TrafficSignal::setState(SignalState s) {
  state = s;
  show();
}

void TrafficSignal::show() {
  // The three refs are handled independently, so empty ones are skipped; an object used for two
  // states ends up as the later line sets it.
  if (SceneObject* o = greenObject.get()) o->setActive(state == SignalState::Green);
  if (SceneObject* o = yellowObject.get()) o->setActive(state == SignalState::Yellow);
  if (SceneObject* o = redObject.get()) o->setActive(state == SignalState::Red);
  Vec4 colour = state == SignalState::Green    ? greenColor
                : state == SignalState::Yellow ? yellowColor
                                               : redColor;
  if (Light* l = lamp.get()) l->color = colour;
  if (MeshRenderer* r = lampRenderer.get())
    r->material()->setColor(Material::kEmissionColor, colour);
}

}  // namespace cl
