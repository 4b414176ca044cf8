#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/class_values.h"
#include "platform/engine/type_registry.h"

namespace cl {

// The run-wide player of the music and the sound cues: one source for music, one for effects,
// one operation per cue. The first sound manager of the run is Instance() from its start and
// survives scene changes; a later scene's copy beside it hands the live one its music clips and
// goes before its sources play, as the coin holder's second copy does. A copy whose music would
// have started by itself has the live one play that track instead, so that each scene sounds
// like its own; the player's saved "sound" 1 (music off) keeps the music silent. Operations do
// not check their clips: a missing clip plays nothing.
class SoundManager : public Behaviour {
 public:
  Ref<AudioSource> Music_Audio_Source;
  Ref<AudioSource> Sfx_Audio_Source;
  AssetRef<AudioClip> first_gameplay_sound;
  AssetRef<AudioClip> second_gameplay_sound;
  AssetRef<AudioClip> clapping;
  AssetRef<AudioClip> button_sound_clip;
  AssetRef<AudioClip> TypingClip;
  AssetRef<AudioClip> DoorOpenClip;
  AssetRef<AudioClip> DoorCloseClip;
  AssetRef<AudioClip> CustomerHitClip;
  AssetRef<AudioClip> WaterSplashClip;
  AssetRef<AudioClip> RepairClip;
  AssetRef<AudioClip> RefillClip;
  AssetRef<AudioClip> CheckPoint;
  AssetRef<AudioClip> CoinAudio;
  AssetRef<AudioClip> WinLevel;

  // None until the first sound manager has started.
  static SoundManager* Instance() { return instance_.get().get(); }

  static void reflect(TypeBuilder<SoundManager>& t);

  void StartGamePlaySound();
  void StartSecondGamePlaySound();
  void StopGamePlaySound();
  void StartclappingSound();
  void ButtonSound();
  void Typing_Sound();
  void Door_OpenSound();
  void Door_CloseSound();
  void Customer_hitSound();
  void Water_SplashSOund();
  void Repair_SOundOn();
  void Repair_SOundOFF();
  void Refill_SOundOn();
  void Refill_SOundOFF();

  void onCreate() override;
  void onStart() override;

 private:
  void once(const AssetRef<AudioClip>& clip);
  void music(const AssetRef<AudioClip>& clip);
  void loopOnEffects(const AssetRef<AudioClip>& clip);
  bool musicTurnedOff();
  // The track of a scene that has just come in; nothing new while it already plays.
  void playSceneTrack(const AssetRef<AudioClip>& track);
  void endEffectsLoop();

  static inline ClassValue<Ref<SoundManager>> instance_{};
};

}  // namespace cl
