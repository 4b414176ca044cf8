/*
 * Keeps a bounded log of played sounds behind one mutex; recording past kMaxPlayed drops the
 * oldest entry, and reading returns a copy.
 */
#include "platform/audio/audio_backend.h"

namespace cl {

void AudioBackend::recordPlay(PlayedSound sound) {
  std::lock_guard lock(playedMutex_);
  played_.push_back(std::move(sound));
  if (played_.size() > kMaxPlayed) played_.pop_front();
}

std::vector<PlayedSound> AudioBackend::played() const {
  std::lock_guard lock(playedMutex_);
  return {played_.begin(), played_.end()};
}

}  // namespace cl
