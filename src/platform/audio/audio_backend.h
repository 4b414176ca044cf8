#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace cl {

class VoiceMixer;

struct PlayedSound {
  std::string source;  // object path of the audio source
  std::string clip;
  bool oneShot = false;
};

// Where the mixed sound goes. Every backend keeps the list of what was played (the console's
// `sounds` command), the most recent kMaxPlayed entries.
class AudioBackend {
 public:
  static constexpr std::size_t kMaxPlayed = 100000;

  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // Starts pulling sound from `mixer`; false (and `error`) when there is no device.
  virtual bool start(VoiceMixer& mixer, std::string* error) = 0;
  // Why a device that start() left to open in the background could not be opened, once; empty
  // while it opens, once it is open, and for backends that open at once.
  virtual std::string takeStartError() { return {}; }
  virtual void stop() = 0;
  virtual void setPaused(bool paused) = 0;
  virtual bool paused() const = 0;
  // Called once per frame with the frame's unscaled seconds; a device keeps its own clock.
  virtual void advance(double /*seconds*/) {}

  void recordPlay(PlayedSound sound);
  std::vector<PlayedSound> played() const;

 private:
  mutable std::mutex playedMutex_;
  std::deque<PlayedSound> played_;
};

}  // namespace cl
