/*
 * Moves voices forward by elapsed time without producing sound, carrying the fraction of a frame
 * over so that short steps are not lost to rounding.
 */
#include "platform/audio/null_audio_backend.h"

#include <cmath>

#include "platform/audio/voice_mixer.h"

namespace cl {

bool NullAudioBackend::start(VoiceMixer& mixer, std::string*) {
  mixer_ = &mixer;
  return true;
}

void NullAudioBackend::advance(double seconds) {
  if (!mixer_ || paused_ || !(seconds > 0.0)) return;
  pendingFrames_ += seconds * AudioPcm::kSampleRate;
  double whole = std::floor(pendingFrames_);
  pendingFrames_ -= whole;
  mixer_->skip(static_cast<int>(whole));
}

}  // namespace cl
