#pragma once

#include <atomic>

#include "platform/audio/audio_backend.h"

namespace cl {

// The sound card, through SDL2_mixer: the device is opened at 44.1 kHz stereo int16 and our
// VoiceMixer fills every buffer from the audio callback. Pausing silences the output and holds
// every voice where it is.
class SdlAudioBackend : public AudioBackend {
 public:
  ~SdlAudioBackend() override;
  const char* name() const override { return "sdl"; }
  bool start(VoiceMixer& mixer, std::string* error) override;
  void stop() override;
  void setPaused(bool paused) override { paused_.store(paused); }
  bool paused() const override { return paused_.load(); }

  // The audio callback's work, public for the callback shim.
  void fill(unsigned char* stream, int bytes);

 private:
  VoiceMixer* mixer_ = nullptr;
  std::atomic<bool> paused_{false};
  bool open_ = false;
};

}  // namespace cl
