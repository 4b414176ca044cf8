/*
 * Turns requests on a source into voices of the engine's AudioSystem and keeps nothing of them but
 * their ids. Each call looks the system up again, so a source also works, silently, where no audio
 * is installed. Starting needs an active, enabled source; disabling ends both the clip's voice and
 * the one-shots. Ids of voices that ended by themselves may linger here, so the system is asked
 * whether they still play.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace cl {

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip)
      .field("loop", &AudioSource::loop)
      .field("volume", &AudioSource::volume)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("outputGroup", &AudioSource::outputGroup)
      .method("play", &AudioSource::play)
      .method("stop", &AudioSource::stop)
      .method("isPlaying", &AudioSource::isPlaying);
}

namespace {
// Warns once per source: the caller's flag is set here and stays set. Only the two ways of
// starting a sound come through here; stopping and querying stay quiet.
AudioSystem* systemFor(AudioSource& s, bool& reported) {
  AudioSystem* system = s.engine().subsystem<AudioSystem>();
  if (!system && !reported) {
    reported = true;
    s.log().warning("AudioSource " + s.object().path() + ": audio is not installed; nothing plays");
  }
  return system;
}
}  // namespace

void AudioSource::play() {
  AudioSystem* system = systemFor(*this, reportedMissingSystem_);
  if (!system || !isActiveAndEnabled()) return;
  // The old voice ends before the clip is looked at, so play() without a clip just silences the
  // source.
  system->stopVoice(voice_);
  voice_ = clip ? system->start(*this, clip, 1.0f, false) : 0;
}

void AudioSource::stop() {
  if (AudioSystem* system = engine().subsystem<AudioSystem>()) system->stopVoice(voice_);
  voice_ = 0;
}

void AudioSource::playOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale) {
  AudioSystem* system = systemFor(*this, reportedMissingSystem_);
  if (!system || !oneShot || !isActiveAndEnabled()) return;
  // Drops the ids of finished one-shots first, so the list does not grow with every shot fired.
  std::erase_if(oneShots_, [system](std::uint32_t v) { return !system->voicePlaying(v); });
  if (std::uint32_t v = system->start(*this, oneShot, volumeScale, true)) oneShots_.push_back(v);
}

bool AudioSource::isPlaying() const {
  AudioSystem* system = engine().subsystem<AudioSystem>();
  // voice_ keeps its id after a clip runs out, so a nonzero id alone proves nothing.
  return system && voice_ && system->voicePlaying(voice_);
}

int AudioSource::playingOneShots() const {
  AudioSystem* system = engine().subsystem<AudioSystem>();
  if (!system) return 0;
  return static_cast<int>(
      std::count_if(oneShots_.begin(), oneShots_.end(),
                    [system](std::uint32_t v) { return system->voicePlaying(v); }));
}

void AudioSource::setClip(AssetRef<AudioClip> c) {
  if (c == clip) return;
  // The voice is stopped, not replaced: the new clip is heard only after another play().
  stop();
  clip = std::move(c);
}

void AudioSource::onEnable() {
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
  stop();
  if (AudioSystem* system = engine().subsystem<AudioSystem>())
    for (std::uint32_t v : oneShots_) system->stopVoice(v);
  oneShots_.clear();
}

}  // namespace cl
