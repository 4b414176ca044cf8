#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/voice_mixer.h"
#include "platform/engine/ref.h"
#include "platform/engine/subsystem.h"

namespace cl {

class AudioSource;
class Engine;

// Owns the voices and the output device, keeps every playing voice in step with its source
// (volume, loop, mixer group, enabled) once per frame, and pauses the device while the
// application is paused or out of focus. Sound runs in real time, not in game time.
class AudioSystem : public Subsystem {
 public:
  SubsystemSlot slot() const override { return SubsystemSlot::Audio; }
  // Starts `backend`; when it has no device, logs why and falls back to the null backend.
  AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;

  AudioBackend& backend() { return *backend_; }
  VoiceMixer& voices() { return voices_; }
  void setMixer(AssetRef<AudioMixer> mixer) { mixer_ = std::move(mixer); }
  AudioMixer* mixer() const { return mixer_.get(); }
  std::vector<PlayedSound> played() const { return backend_->played(); }
  bool devicePaused() const { return backend_->paused(); }

  // A clip from a file path or "file://" address, decoded in the background; a failure is
  // logged with its path once it is known.
  std::shared_ptr<AudioClip> loadFile(const std::string& address);

  // For AudioSource.
  std::uint32_t start(AudioSource& source, const AssetRef<AudioClip>& clip, float scale,
                      bool oneShot);
  void stopVoice(std::uint32_t voice) { voices_.stop(voice); }
  bool voicePlaying(std::uint32_t voice) const { return voices_.playing(voice); }

  void onFrameEnd() override;
  void onFocus(bool focused) override;
  void onPause(bool paused) override;
  void onQuit() override;

 private:
  struct Owner {
    std::uint32_t voice = 0;
    Ref<AudioSource> source;
    float scale = 1.0f;
    bool main = false;
  };
  float gainOf(AudioSource& source, float scale);
  void refreshPause();

  Engine& engine_;
  VoiceMixer voices_;
  std::unique_ptr<AudioBackend> backend_;
  AssetRef<AudioMixer> mixer_;
  std::array<Owner, VoiceMixer::kMaxVoices> owners_;
  std::vector<std::shared_ptr<AudioClip>> loading_;
  bool paused_ = false;
  bool unfocused_ = false;
  bool reportedFull_ = false;
};

}  // namespace cl
