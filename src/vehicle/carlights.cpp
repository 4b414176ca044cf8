/*
 * Turns key state into materials and light levels once per frame. onUpdate picks a material for
 * each lamp and passes it to show, which skips the renderer call when nothing changed; a lit
 * signal then gets its emission from blinkLevel through blink. The four Shown records carry the
 * last choice from frame to frame.
 */
#include "vehicle/carlights.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/input/input.h"

namespace cl {

void carlights::reflect(TypeBuilder<carlights>& t) {
  t.field("brakelights", &carlights::brakelights)
      .field("brakelightON", &carlights::brakelightON)
      .field("brakelightOFF", &carlights::brakelightOFF)
      .field("headlights", &carlights::headlights)
      .field("headlightsON", &carlights::headlightsON)
      .field("headlightsOFF", &carlights::headlightsOFF)
      .field("turnSignalLEFT", &carlights::turnSignalLEFT)
      .field("turnSignalRIGHT", &carlights::turnSignalRIGHT)
      .field("turnsignalON", &carlights::turnsignalON)
      .field("turnsignalOFF", &carlights::turnsignalOFF)
      .field("spotlightLEFT", &carlights::spotlightLEFT)
      .field("spotlightRIGHT", &carlights::spotlightRIGHT)
      .field("rightSignalON", &carlights::rightSignalON)
      .field("leftSignalON", &carlights::leftSignalON);
}

// A triangle wave with a period of one second: 0.25 s gives r = 0.5 and level 0.5, 0.5 s gives 1,
// 0.75 s gives 0.5 again, and 1 s is back at 0.
float carlights::blinkLevel(double seconds) {
  double r = std::fmod(2.0 * seconds, 2.0);
  // fmod keeps the sign of its argument; -0.25 s gives -0.5, shifted here to 1.5, so the level
  // stays within 0 to 1.
  if (r < 0.0) r += 2.0;
  return static_cast<float>(1.0 - std::abs(r - 1.0));
}

void carlights::show(const Ref<MeshRenderer>& renderer, const AssetRef<Material>& material,
                     Shown& shown) {
  MeshRenderer* r = renderer.get();
  // A missing renderer or material leaves the record untouched, so the swap is tried again on
  // later calls.
  if (!r || !material) return;
  // The renderer is compared too, so a lamp assigned a different renderer gets its material even
  // if that material is unchanged.
  if (shown.renderer == r && shown.material == material.get()) return;
  r->setSharedMaterial(material);
  shown = Shown{material.get(), r};
}

void carlights::blink(const Ref<MeshRenderer>& renderer, float level) {
  // The renderer's own instance: the shared "on" material of the other signal stays as it is.
  if (MeshRenderer* r = renderer.get())
    r->material()->setColor(Material::kEmissionColor, Vec4(level));
}

void carlights::setSpotIntensity(float intensity) {
  if (Light* l = spotlightLEFT.get()) l->intensity = intensity;
  if (Light* l = spotlightRIGHT.get()) l->intensity = intensity;
}

void carlights::onUpdate() {
  Input* input = engine().subsystem<Input>();
  // Without an input subsystem every key reads as up, so the brake and turn signals show their off
  // materials.
  auto held = [input](Key k) { return input && input->keyHeld(k); };
  auto pressed = [input](Key k) { return input && input->keyPressed(k); };

  show(brakelights, held(Key::Down) ? brakelightON : brakelightOFF, brake_);

  if (pressed(Key::Num1)) {
    show(headlights, headlightsON, head_);
    setSpotIntensity(8.0f);
  }
  // Tested after "1", so if both are pressed in one frame the headlights end up off.
  if (pressed(Key::Num2)) {
    show(headlights, headlightsOFF, head_);
    setSpotIntensity(0.0f);
  }

  const float level = blinkLevel(time().time);
  // The on material goes on before blink, which colours the instance of whatever material the
  // renderer then has.
  if (held(Key::Right)) {
    show(turnSignalRIGHT, turnsignalON, right_);
    show(turnSignalLEFT, turnsignalOFF, left_);
    rightSignalON = true;
    leftSignalON = false;
    blink(turnSignalRIGHT, level);
  } else {
    show(turnSignalRIGHT, turnsignalOFF, right_);
    if (held(Key::Left)) {
      show(turnSignalLEFT, turnsignalON, left_);
      rightSignalON = false;
      leftSignalON = true;
      blink(turnSignalLEFT, level);
    } else {
      show(turnSignalLEFT, turnsignalOFF, left_);
      rightSignalON = false;
      leftSignalON = false;
    }
  }
}

}  // namespace cl
