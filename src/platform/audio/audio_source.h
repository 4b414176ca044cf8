#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

// Plays clips on its object, routed to a group of the audio system's mixer (`outputGroup`,
// empty for none). play() restarts its own clip; one-shots overlap it and each other and run
// to their end (stop() ends only the clip). Disabling the source, or deactivating its object,
// silences and stops everything it plays; with playOnAwake it plays its clip when enabled.
class AudioSource : public Behaviour {
 public:
  AssetRef<AudioClip> clip;
  bool loop = false;
  float volume = 1.0f;  // 0..1
  bool playOnAwake = true;
  std::string outputGroup;

  static void reflect(TypeBuilder<AudioSource>& t);

  void play();
  void stop();
  void playOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1.0f);
  // The source's own clip is playing (one-shots do not count).
  bool isPlaying() const;
  int playingOneShots() const;
  // A different clip stops the one playing.
  void setClip(AssetRef<AudioClip> c);

  void onEnable() override;
  void onDisable() override;

 private:
  friend class AudioSystem;
  std::uint32_t voice_ = 0;
  std::vector<std::uint32_t> oneShots_;
  bool reportedGroup_ = false;
  bool reportedMissingSystem_ = false;
};

}  // namespace cl
