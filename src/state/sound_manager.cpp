/*
 * Plays music on one source and cues on another, with a single live manager kept across scenes.
 * That manager registers itself in onStart; a copy created later finds it in onCreate, hands over
 * its two gameplay clips and possibly its own track, then removes itself. The public cue methods
 * are thin wrappers over four helpers: once, music, loopOnEffects and endEffectsLoop. The saved
 * sound setting is consulted in onStart and playSceneTrack, not in the helpers.
 */
#include "state/sound_manager.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/store/settings_service.h"
#include "state/saved_keys.h"

namespace cl {

void SoundManager::reflect(TypeBuilder<SoundManager>& t) {
  t.field("Music_Audio_Source", &SoundManager::Music_Audio_Source)
      .field("Sfx_Audio_Source", &SoundManager::Sfx_Audio_Source)
      .field("first_gameplay_sound", &SoundManager::first_gameplay_sound)
      .field("second_gameplay_sound", &SoundManager::second_gameplay_sound)
      .field("clapping", &SoundManager::clapping)
      .field("button_sound_clip", &SoundManager::button_sound_clip)
      .field("TypingClip", &SoundManager::TypingClip)
      .field("DoorOpenClip", &SoundManager::DoorOpenClip)
      .field("DoorCloseClip", &SoundManager::DoorCloseClip)
      .field("CustomerHitClip", &SoundManager::CustomerHitClip)
      .field("WaterSplashClip", &SoundManager::WaterSplashClip)
      .field("RepairClip", &SoundManager::RepairClip)
      .field("RefillClip", &SoundManager::RefillClip)
      .field("CheckPoint", &SoundManager::CheckPoint)
      .field("CoinAudio", &SoundManager::CoinAudio)
      .field("WinLevel", &SoundManager::WinLevel)
      .method("StartGamePlaySound", &SoundManager::StartGamePlaySound)
      .method("StartSecondGamePlaySound", &SoundManager::StartSecondGamePlaySound)
      .method("StopGamePlaySound", &SoundManager::StopGamePlaySound)
      .method("StartclappingSound", &SoundManager::StartclappingSound)
      .method("ButtonSound", &SoundManager::ButtonSound)
      .method("Typing_Sound", &SoundManager::Typing_Sound)
      .method("Door_OpenSound", &SoundManager::Door_OpenSound)
      .method("Door_CloseSound", &SoundManager::Door_CloseSound)
      .method("Customer_hitSound", &SoundManager::Customer_hitSound)
      .method("Water_SplashSOund", &SoundManager::Water_SplashSOund)
      .method("Repair_SOundOn", &SoundManager::Repair_SOundOn)
      .method("Repair_SOundOFF", &SoundManager::Repair_SOundOFF)
      .method("Refill_SOundOn", &SoundManager::Refill_SOundOn)
      .method("Refill_SOundOFF", &SoundManager::Refill_SOundOFF);
}

// On the first manager instance_ is still empty here, because it is filled in onStart, so the
// method returns early and the object stays. A copy must do its handover here, before its own
// start, or it would register itself in place of the live one.
void SoundManager::onCreate() {
  SoundManager* live = Instance();
  if (!live || live == this) return;
  // Each scene names its own music; the live manager plays it on its sources.
  live->first_gameplay_sound = first_gameplay_sound;
  live->second_gameplay_sound = second_gameplay_sound;
  // A scene whose music starts by itself (the play scene) gets its track on the live sources;
  // the menu starts its own once it has applied the saved choice.
  if (AudioSource* mine = Music_Audio_Source.get(); mine && mine->playOnAwake && mine->clip)
    live->playSceneTrack(mine->clip);
  // Hidden at once, so that neither its sources nor its music ever start, and gone at the end
  // of the frame.
  object().setActive(false);
  // The clips have been copied to the live manager by now, so nothing is still needed from this
  // object.
  engine().destroy(&object());
}

// Runs for the surviving manager: a copy has already been deactivated in onCreate.
void SoundManager::onStart() {
  instance_ = Ref<SoundManager>(this);
  engine().markPersistent(&object());
  // Comes after registration and silences a source that may have started by itself, when the
  // player has saved music off.
  if (musicTurnedOff()) StopGamePlaySound();
}

// Reads the store on each call, so a changed setting counts from the next check. The stored sense
// is inverted: 1 is off, and an absent key reads as 0, music on.
bool SoundManager::musicTurnedOff() {
  return read(settings(engine()), keys::kSound) == 1;
}

// With music off the source is stopped and its clip is left as it was. Otherwise the track starts
// from a fresh play unless that same clip is already running; the same clip on a stopped source is
// started again.
void SoundManager::playSceneTrack(const AssetRef<AudioClip>& track) {
  AudioSource* m = Music_Audio_Source.get();
  if (!m) return;
  if (musicTurnedOff()) {
    m->stop();
  } else if (!(m->clip == track && m->isPlaying())) {  // a restarted scene keeps its track going
    m->setClip(track);
    m->play();
  }
}

// The sources are scene references; a missing one plays nothing rather than failing.
void SoundManager::once(const AssetRef<AudioClip>& clip) {
  if (AudioSource* sfx = Sfx_Audio_Source.get()) sfx->playOneShot(clip);
}

// Sets and plays without comparing clips, so a repeated call calls play again even for the same
// track.
void SoundManager::music(const AssetRef<AudioClip>& clip) {
  if (AudioSource* m = Music_Audio_Source.get()) {
    m->setClip(clip);
    m->play();
  }
}

// Repair and refill share the one effects source: starting one replaces the clip of the other, and
// either OFF method ends whichever loop is running.
void SoundManager::loopOnEffects(const AssetRef<AudioClip>& clip) {
  if (AudioSource* sfx = Sfx_Audio_Source.get()) {
    sfx->setClip(clip);
    sfx->loop = true;
    sfx->play();
  }
}

void SoundManager::endEffectsLoop() {
  if (AudioSource* sfx = Sfx_Audio_Source.get()) {
    // Clip and loop flag are both reset, so the source keeps nothing of the ended loop for a later
    // play.
    sfx->setClip({});
    sfx->loop = false;
    sfx->stop();
  }
}

void SoundManager::StartGamePlaySound() {
  music(first_gameplay_sound);
}
void SoundManager::StartSecondGamePlaySound() {
  music(second_gameplay_sound);
}
void SoundManager::StopGamePlaySound() {
  if (AudioSource* m = Music_Audio_Source.get()) m->stop();
}
void SoundManager::StartclappingSound() {
  once(clapping);
}
void SoundManager::ButtonSound() {
  once(button_sound_clip);
}
void SoundManager::Typing_Sound() {
  once(TypingClip);
}
void SoundManager::Door_OpenSound() {
  once(DoorOpenClip);
}
void SoundManager::Door_CloseSound() {
  once(DoorCloseClip);
}
void SoundManager::Customer_hitSound() {
  once(CustomerHitClip);
}
void SoundManager::Water_SplashSOund() {
  once(WaterSplashClip);
}
void SoundManager::Repair_SOundOn() {
  loopOnEffects(RepairClip);
}
void SoundManager::Repair_SOundOFF() {
  endEffectsLoop();
}
void SoundManager::Refill_SOundOn() {
  loopOnEffects(RefillClip);
}
void SoundManager::Refill_SOundOFF() {
  endEffectsLoop();
}

}  // namespace cl
