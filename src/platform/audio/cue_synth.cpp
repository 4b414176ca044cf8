/*
 * Renders notes and filtered noise by adding them into an interleaved stereo float buffer. Each
 * voice computes a waveform or noise sample, shapes it with the envelope, splits it by pan and
 * hands it to add(), which wraps or drops frames outside the buffer. Since sounds are summed
 * without a limit, normalise() belongs after the last of them and before take(), which moves the
 * buffer out.
 */
#include "platform/audio/cue_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cl {
namespace {

// Rises to 1 over the attack, falls to the sustain level over the decay, then holds. With attack
// 0.1, decay 0.2 and sustain 0.5, t = 0.2 gives 1 - 0.5 * 0.1 / 0.2 = 0.75.
float envelopeAt(const CueSynth::Envelope& e, float t, float length) {
  float level;
  if (t < e.attack)
    level = e.attack > 0 ? t / e.attack : 1.0f;
  else if (t < e.attack + e.decay)
    level = 1.0f - (1.0f - e.sustain) * (t - e.attack) / e.decay;
  else
    level = e.sustain;
  // The inner call passes a length beyond its own time, so it skips this branch and the recursion
  // goes one level deep.
  if (t > length) {
    // The release falls from wherever the note was when its length ended.
    float held = envelopeAt(e, length, length + 1.0f);
    float r = e.release > 0 ? 1.0f - (t - length) / e.release : 0.0f;
    level = held * std::max(r, 0.0f);
  }
  return level;
}

// Square and saw peak at 0.6 and 0.7, while sine and triangle reach 1. The triangle starts at 1,
// reaches -1 at phase 0.5 and climbs back.
float waveAt(CueSynth::Wave w, float phase) {  // phase in [0, 1)
  switch (w) {
    case CueSynth::Wave::Sine:
      return std::sin(2.0f * std::numbers::pi_v<float> * phase);
    case CueSynth::Wave::Square:
      return phase < 0.5f ? 0.6f : -0.6f;
    case CueSynth::Wave::Triangle:
      return 4.0f * std::abs(phase - 0.5f) - 1.0f;
    case CueSynth::Wave::Saw:
      return 0.7f * (2.0f * phase - 1.0f);
  }
  return 0.0f;
}

}  // namespace

// At least one frame is kept so that the wrap in add() never divides by zero. A zero seed becomes
// 1 because the shift-and-xor generator would stay at zero forever.
CueSynth::CueSynth(float seconds, bool looping, std::uint32_t seed)
    : frames_(std::max<std::int64_t>(1, static_cast<std::int64_t>(seconds * kRate))),
      looping_(looping),
      state_(seed ? seed : 1),
      samples_(static_cast<std::size_t>(frames_) * 2, 0.0f) {}

float CueSynth::midi(int note) {
  return 440.0f * std::pow(2.0f, (note - 69) / 12.0f);
}

// The 32-bit state divided by 2^31 lies in 0..2, and subtracting 1 centres it. The same seed and
// order of calls give the same noise.
float CueSynth::random() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

void CueSynth::add(std::int64_t frame, float left, float right) {
  // In a looping buffer of 100 frames, frame 130 lands on frame 30. Negative frames stay negative
  // or become 0 under %, and the negative ones are dropped below.
  if (looping_) frame %= frames_;
  if (frame < 0 || frame >= frames_) return;
  samples_[2 * frame] += left;
  samples_[2 * frame + 1] += right;
}

void CueSynth::tone(float start, float length, float freq, float amp, Wave wave, Envelope env,
                    float pan, float freqEnd, float vibratoHz) {
  const float total = length + env.release;
  const std::int64_t first = static_cast<std::int64_t>(start * kRate);
  const std::int64_t count = static_cast<std::int64_t>(total * kRate);
  // Square roots keep the combined power the same across the pan range: at pan 0 each side gets
  // about 0.707 of amp, at pan 1 the right side gets it all. Pan must stay within -1..1 to keep
  // the roots real.
  const float l = amp * std::sqrt(0.5f * (1.0f - pan)), r = amp * std::sqrt(0.5f * (1.0f + pan));
  float phase = 0.0f;
  for (std::int64_t i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / kRate;
    float f =
        freqEnd > 0 ? freq + (freqEnd - freq) * std::min(t / std::max(length, 1e-4f), 1.0f) : freq;
    if (vibratoHz > 0)
      f *= 1.0f + 0.006f * std::sin(2.0f * std::numbers::pi_v<float> * vibratoHz * t);
    float s = waveAt(wave, phase) * envelopeAt(env, t, length);
    // Phase is accumulated step by step rather than computed from t, so the wave stays continuous
    // while the frequency glides or wobbles.
    phase += f / kRate;
    phase -= std::floor(phase);
    add(first + i, s * l, s * r);
  }
}

void CueSynth::noise(float start, float length, float amp, Envelope env, float brightness,
                     float pan) {
  const float total = length + env.release;
  const std::int64_t first = static_cast<std::int64_t>(start * kRate);
  const std::int64_t count = static_cast<std::int64_t>(total * kRate);
  const float l = amp * std::sqrt(0.5f * (1.0f - pan)), r = amp * std::sqrt(0.5f * (1.0f + pan));
  const float k = std::clamp(brightness, 0.001f, 1.0f);
  float y = 0.0f;
  for (std::int64_t i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / kRate;
    y += k * (random() - y);
    // A small k smooths the noise and also makes it quieter; dividing by the root of k makes up
    // for part of that.
    float s = y * envelopeAt(env, t, length) / std::sqrt(k);
    add(first + i, s * l, s * r);
  }
}

void CueSynth::normalise(float peak) {
  float loudest = 0.0f;
  for (float s : samples_) loudest = std::max(loudest, std::abs(s));
  // A silent buffer is left alone, which avoids dividing by zero.
  if (loudest <= 0.0f) return;
  float g = peak / loudest;
  for (float& s : samples_) s *= g;
}

}  // namespace cl
