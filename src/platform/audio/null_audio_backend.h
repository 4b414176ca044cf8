#pragma once

#include "platform/audio/audio_backend.h"

namespace cl {

// No device: nothing is heard, but voices move on with the frame clock, so that sounds end,
// loops go round and the record of what played is the same as with a device.
class NullAudioBackend : public AudioBackend {
 public:
  const char* name() const override { return "null"; }
  bool start(VoiceMixer& mixer, std::string* error) override;
  void stop() override { mixer_ = nullptr; }
  void setPaused(bool paused) override { paused_ = paused; }
  bool paused() const override { return paused_; }
  void advance(double seconds) override;

 private:
  VoiceMixer* mixer_ = nullptr;
  bool paused_ = false;
  double pendingFrames_ = 0.0;
};

}  // namespace cl
