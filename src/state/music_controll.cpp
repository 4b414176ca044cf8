/*
 * Ties two sliders to mixer levels and to the settings store. Enabling attaches a listener to each
 * slider and then restores its saved position; a change runs through the matching handler into
 * apply, which sets the mixer level and stores the position. The parameter string serves both as
 * mixer parameter and as settings key, so changing it also moves where the position is saved.
 */
#include "state/music_controll.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/store/settings_service.h"

namespace cl {

void MusicControll::reflect(TypeBuilder<MusicControll>& t) {
  t.field("_musicParameter", &MusicControll::_musicParameter)
      .field("_SfxParameter", &MusicControll::_SfxParameter)
      .field("_mixer", &MusicControll::_mixer)
      .field("_Musicslider", &MusicControll::_Musicslider)
      .field("_Sfxslider", &MusicControll::_Sfxslider)
      .field("_multiplier", &MusicControll::_multiplier);
}

void MusicControll::onEnable() {
  // A listener holds a weak handle: the slider may outlive this panel.
  Ref<MusicControll> self(this);
  // Listeners go on before the positions are restored below, so a change raised by setValue
  // already reaches the mixer.
  if (Slider* music = _Musicslider.get())
    music->onValueChanged.addListener([self](float v) {
      if (self) self->HandleSliderValueChange(v);
    });
  if (Slider* sfx = _Sfxslider.get())
    sfx->onValueChanged.addListener([self](float v) {
      if (self) self->HandleSliderValueChangeSFX(v);
    });
  SettingsStore& store = settings(engine());
  // With nothing saved yet, the slider's own current value is the default and it stays where it
  // is.
  if (Slider* music = _Musicslider.get())
    music->setValue(store.getFloat(_musicParameter, music->value()));
  if (Slider* sfx = _Sfxslider.get()) sfx->setValue(store.getFloat(_SfxParameter, sfx->value()));
}

// With _multiplier 30, a value of 1 gives 0 dB and 0.1 gives -30 dB. The position is stored even
// when the mixer or its parameter is missing.
void MusicControll::apply(const std::string& parameter, const Ref<Slider>& slider, float value) {
  // log10(0) is minus infinity decibels: silence.
  if (AudioMixer* mixer = _mixer.get()) {
    float current = 0.0f;
    if (!mixer->getFloat(parameter, current))
      log().error("MusicControll " + object().path() + ": mixer \"" + mixer->name() +
                  "\" has no exposed parameter \"" + parameter + "\"");
    else
      mixer->setFloat(parameter, std::log10(value) * _multiplier);  // a NaN level is refused
  }
  if (Slider* s = slider.get()) settings(engine()).setFloat(parameter, s->value());
}

void MusicControll::HandleSliderValueChange(float value) {
  apply(_musicParameter, _Musicslider, value);
}
void MusicControll::HandleSliderValueChangeSFX(float value) {
  apply(_SfxParameter, _Sfxslider, value);
}

}  // namespace cl
