#pragma once

#include <cstdint>
#include <vector>

namespace cl {

// A small synthesiser for the game's cue sounds and music: oscillators and filtered noise
// shaped by ADSR envelopes, written into a stereo buffer. A looping buffer wraps what runs past
// its end back to its start, so the loop point is seamless.
class CueSynth {
 public:
  static constexpr int kRate = 44100;
  enum class Wave { Sine, Square, Triangle, Saw };
  struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.0f;  // level held until the note's length ends
    float release = 0.05f;
  };

  CueSynth(float seconds, bool looping, std::uint32_t seed = 1);

  // A note from `start` lasting `length` seconds (plus its release), gliding from `freq` to
  // `freqEnd` when that is given; pan -1 left .. 1 right.
  void tone(float start, float length, float freq, float amp, Wave wave, Envelope env,
            float pan = 0.0f, float freqEnd = 0.0f, float vibratoHz = 0.0f);
  // Noise through a one-pole low-pass (`brightness` 0..1, 1 is white).
  void noise(float start, float length, float amp, Envelope env, float brightness = 1.0f,
             float pan = 0.0f);
  // Scales the whole buffer so that its loudest sample is `peak`.
  void normalise(float peak);
  float seconds() const { return static_cast<float>(frames_) / kRate; }
  std::vector<float> take() { return std::move(samples_); }

  static float midi(int note);  // frequency of a MIDI note number (69 = A4 = 440 Hz)

 private:
  void add(std::int64_t frame, float left, float right);
  float random();  // -1..1

  std::int64_t frames_;
  bool looping_;
  std::uint32_t state_;
  std::vector<float> samples_;
};

}  // namespace cl
