#pragma once

#include <string>

#include "platform/audio/audio_mixer.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/slider.h"

namespace cl {

// The settings panel's two volume sliders. Each drives an exposed mixer parameter on a
// logarithmic scale (log10(value) × _multiplier decibels) and saves its position under the
// parameter's name. Every time the panel is shown the listeners are added again and the saved
// positions are put back on the sliders.
class MusicControll : public Behaviour {
 public:
  std::string _musicParameter = "MusicAudio";
  std::string _SfxParameter = "SfxAudio";
  AssetRef<AudioMixer> _mixer;
  Ref<Slider> _Musicslider;
  Ref<Slider> _Sfxslider;
  float _multiplier = 30.0f;

  static void reflect(TypeBuilder<MusicControll>& t);

  void HandleSliderValueChange(float value);
  void HandleSliderValueChangeSFX(float value);

  void onEnable() override;

 private:
  void apply(const std::string& parameter, const Ref<Slider>& slider, float value);
};

}  // namespace cl
