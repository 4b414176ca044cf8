#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace cl {

// Decoded sound: interleaved stereo int16 at 44.1 kHz.
struct AudioPcm {
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;
  std::vector<std::int16_t> samples;
  std::uint32_t frames() const { return static_cast<std::uint32_t>(samples.size() / kChannels); }
};

// The playing voices and the function that sums them. The main thread starts, stops and
// adjusts voices; the audio thread mixes. One mutex guards the voice table; the mixing path
// never allocates or frees (finished voices keep their sound until the main thread collects).
class VoiceMixer {
 public:
  static constexpr int kMaxVoices = 64;
  static constexpr int kBlockFrames = 1024;  // mixS16 works in blocks of this many frames
  using VoiceId = std::uint32_t;             // 0 is none

  VoiceMixer();
  static int slotOf(VoiceId id) { return static_cast<int>(id & 0xFF); }

  // Main thread. None when every voice is busy.
  VoiceId start(std::shared_ptr<const AudioPcm> pcm, float gain, bool loop);
  void stop(VoiceId id);
  void stopAll();
  bool playing(VoiceId id) const;
  // Gain changes glide over the next mixed block, so volume moves do not click.
  void set(VoiceId id, float gain, bool loop);
  // Releases the sounds of finished voices.
  void collect();
  int activeVoices() const;

  // Audio thread. `out` is interleaved stereo; it is overwritten with the sum of every voice.
  void mix(float* out, int frames);
  void mixS16(std::int16_t* out, int frames);
  // Moves every voice on by `frames` without producing sound (the null device's clock).
  void skip(int frames);

 private:
  struct Voice {
    std::shared_ptr<const AudioPcm> pcm;
    const std::int16_t* data = nullptr;
    std::uint32_t frames = 0;
    std::uint32_t pos = 0;
    float gain = 0.0f;
    float target = 0.0f;
    bool loop = false;
    bool active = false;
    std::uint32_t generation = 0;
  };
  Voice* find(VoiceId id);
  const Voice* find(VoiceId id) const;
  void mixLocked(float* out, int frames);

  mutable std::mutex mutex_;
  std::array<Voice, kMaxVoices> voices_;
  std::array<float, kBlockFrames * 2> scratch_{};
};

}  // namespace cl
