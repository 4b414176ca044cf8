#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/audio_backend.h"

namespace cl {

// The sound card, through SDL2_mixer: the device is opened at 44.1 kHz stereo int16 and our
// VoiceMixer fills every buffer from the audio callback. Pausing silences the output and holds
// every voice where it is. The device opens on a worker, since finding it (or finding that
// there is none) can take a tenth of a second; sound starts once it is open.
class SdlAudioBackend : public AudioBackend {
 public:
  ~SdlAudioBackend() override;
  const char* name() const override { return "sdl"; }
  bool start(VoiceMixer& mixer, std::string* error) override;
  std::string takeStartError() override;
  void stop() override;
  void setPaused(bool paused) override { paused_.store(paused); }
  bool paused() const override { return paused_.load(); }

  // The audio callback's work, public for the callback shim.
  void fill(unsigned char* stream, int bytes);

 private:
  void open();

  VoiceMixer* mixer_ = nullptr;
  std::atomic<bool> paused_{false};
  std::atomic<bool> open_{false};
  std::thread opener_;
  std::mutex errorMutex_;
  std::string startError_;
};

}  // namespace cl
