/*
 * Ties each voice in the VoiceMixer to the AudioSource that started it. Starting a sound computes
 * its gain, takes a voice and records the owner under the voice's slot. At the end of each frame
 * the owners are walked: finished or orphaned voices are let go, and the rest get their gain and
 * loop flag anew. The backend pulls sound from the same voices, so it is started on them and
 * stopped before they are destroyed.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/engine/engine.h"

namespace cl {

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {
  std::string error;
  // No backend at all goes straight to the null one without a warning; the warning is for one that
  // refused to start.
  if (!backend_ || !backend_->start(voices_, &error)) {
    if (backend_) engine_.log().warning("audio: " + error + "; sound is off");
    backend_ = std::make_unique<NullAudioBackend>();
    backend_->start(voices_, nullptr);
  }
}

AudioSystem::~AudioSystem() {
  voices_.stopAll();
  if (backend_) backend_->stop();
}

std::shared_ptr<AudioClip> AudioSystem::loadFile(const std::string& address) {
  auto clip = AudioClip::loadFile(address);
  // A second share of the clip, so that onFrameEnd can still report a failed load after the caller
  // has dropped its own.
  loading_.push_back(clip);
  return clip;
}

float AudioSystem::gainOf(AudioSource& source, float scale) {
  // Volume is held to 0..1, but scale has only a lower bound. Volume 0.5, scale 1 and a group at
  // -20 dB under a 0 dB master give 0.5 * 0.1 = 0.05.
  float gain = std::clamp(source.volume, 0.0f, 1.0f) * std::max(scale, 0.0f);
  if (source.outputGroup.empty()) return gain;
  if (!mixer_) {
    if (!source.reportedGroup_) {
      source.reportedGroup_ = true;
      engine_.log().error("AudioSource " + source.object().path() + ": output group \"" +
                          source.outputGroup + "\" but no mixer is installed");
    }
    return gain;
  }
  int group = mixer_->findGroup(source.outputGroup);
  if (group < 0) {
    if (!source.reportedGroup_) {
      source.reportedGroup_ = true;
      engine_.log().error("AudioSource " + source.object().path() + ": mixer \"" + mixer_->name() +
                          "\" has no group \"" + source.outputGroup + "\"; using its master");
    }
    group = 0;
  }
  return gain * mixer_->groupGain(group);
}

std::uint32_t AudioSystem::start(AudioSource& source, const AssetRef<AudioClip>& clip, float scale,
                                 bool oneShot) {
  // Recorded before the sound data is checked, so a clip that is still loading is reported to the
  // backend as well.
  backend_->recordPlay({source.object().path(), clip->name(), oneShot});
  auto pcm = clip->pcm();
  if (!pcm) return 0;  // not loaded (yet), or failed: nothing to hear
  std::uint32_t voice =
      voices_.start(std::move(pcm), gainOf(source, scale), !oneShot && source.loop);
  if (!voice) {
    if (!reportedFull_) {
      reportedFull_ = true;
      engine_.log().warning("audio: all " + std::to_string(VoiceMixer::kMaxVoices) +
                            " voices are busy; a sound was dropped");
    }
    return 0;
  }
  // The slot is the low byte of the id: 0x0305 lands in slot 5. The whole id is stored too, since
  // onFrameEnd needs it to address this voice.
  owners_[VoiceMixer::slotOf(voice)] = {voice, Ref<AudioSource>(&source), scale, !oneShot};
  return voice;
}

void AudioSystem::onFrameEnd() {
  // A backend that opens its device on a worker has already returned true from start(), so its
  // failure surfaces here.
  if (std::string error = backend_->takeStartError(); !error.empty())
    engine_.log().warning("audio: " + error + "; sound is off");
  for (Owner& o : owners_) {
    if (!o.voice) continue;
    AudioSource* source = o.source.get();
    if (!voices_.playing(o.voice)) {
      o = {};
    } else if (!source || !source->isActiveAndEnabled()) {
      voices_.stop(o.voice);
      o = {};
    } else {
      // One-shots never loop, even when their source does, because main is false for them.
      voices_.set(o.voice, gainOf(*source, o.scale), o.main && source->loop);
    }
  }
  voices_.collect();
  // Runs on unscaled time, so slowing the game does not slow the null backend's voices. Those that
  // end here are cleared from owners_ next frame.
  backend_->advance(engine_.time().unscaledDeltaTime);
  for (auto& clip : loading_) {
    // Read once, as the loader may change it meanwhile: a second read could turn Loading into
    // Failed and drop the clip without its error being logged.
    AudioLoadState s = clip->loadState();
    if (s == AudioLoadState::Failed) engine_.log().error("AudioClip: " + clip->error());
    if (s != AudioLoadState::Loading) clip.reset();
  }
  std::erase(loading_, nullptr);
}

void AudioSystem::refreshPause() {
  // Two separate reasons to be silent: regaining focus while the application is paused keeps the
  // device paused.
  backend_->setPaused(paused_ || unfocused_);
}

void AudioSystem::onFocus(bool focused) {
  unfocused_ = !focused;
  refreshPause();
}

void AudioSystem::onPause(bool paused) {
  paused_ = paused;
  refreshPause();
}

void AudioSystem::onQuit() {
  voices_.stopAll();
  backend_->setPaused(true);
}

}  // namespace cl
