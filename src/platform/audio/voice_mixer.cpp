/*
 * Mixes a fixed set of voice slots into stereo output, with one mutex shared by the controlling
 * calls and the audio callback. A started voice is known by an id made of its slot and a
 * generation count, so an id kept after its voice ended matches nothing even when the slot is in
 * use again. Stopping only clears the active flag; the sample data is let go by collect() or by
 * the next start in that slot.
 */
#include "platform/audio/voice_mixer.h"

#include <algorithm>
#include <cstring>

namespace cl {
namespace {
constexpr float kToFloat = 1.0f / 32768.0f;
constexpr std::uint32_t kSlotBits = 8;
constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;
static_assert(VoiceMixer::kMaxVoices <= (1 << kSlotBits));
}  // namespace

VoiceMixer::VoiceMixer() = default;

// Expects the caller to hold the mutex. The low 8 bits are the slot and the rest the generation:
// id 773 is 3 * 256 + 5, generation 3 in slot 5.
VoiceMixer::Voice* VoiceMixer::find(VoiceId id) {
  if (id == 0) return nullptr;
  Voice& v = voices_[id & kSlotMask];
  return v.active && v.generation == (id >> kSlotBits) ? &v : nullptr;
}

const VoiceMixer::Voice* VoiceMixer::find(VoiceId id) const {
  return const_cast<VoiceMixer*>(this)->find(id);
}

VoiceMixer::VoiceId VoiceMixer::start(std::shared_ptr<const AudioPcm> pcm, float gain, bool loop) {
  // Empty clips must be refused: with zero frames a looping voice would never advance in
  // mixLocked(), and skip() would take a remainder by zero.
  if (!pcm || pcm->frames() == 0) return 0;
  std::shared_ptr<const AudioPcm> released;  // freed outside the lock
  std::lock_guard lock(mutex_);
  for (std::uint32_t slot = 0; slot < voices_.size(); ++slot) {
    Voice& v = voices_[slot];
    if (v.active) continue;
    released = std::move(v.pcm);
    v.data = pcm->samples.data();
    v.frames = pcm->frames();
    v.pcm = std::move(pcm);
    v.pos = 0;
    v.gain = v.target = gain;
    v.loop = loop;
    // The generation has 24 bits and wraps. Zero is passed over so that slot 0 cannot produce id
    // 0, which means no voice.
    v.generation = (v.generation + 1) & ((1u << (32 - kSlotBits)) - 1);
    if (v.generation == 0) v.generation = 1;
    v.active = true;
    return (v.generation << kSlotBits) | slot;
  }
  return 0;
}

void VoiceMixer::stop(VoiceId id) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(id)) v->active = false;
}

void VoiceMixer::stopAll() {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) v.active = false;
}

bool VoiceMixer::playing(VoiceId id) const {
  std::lock_guard lock(mutex_);
  return find(id) != nullptr;
}

void VoiceMixer::set(VoiceId id, float gain, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(id)) {
    // Only the target changes here; the next mixed block ramps towards it, which avoids a click
    // from a sudden jump.
    v->target = gain;
    v->loop = loop;
  }
}

void VoiceMixer::collect() {
  // Declared before the lock and so destroyed after it is released, which keeps the freeing of
  // sample data from holding up the audio callback.
  std::array<std::shared_ptr<const AudioPcm>, kMaxVoices> released;
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < voices_.size(); ++i)
    if (!voices_[i].active && voices_[i].pcm) {
      released[i] = std::move(voices_[i].pcm);
      voices_[i].data = nullptr;
    }
}

int VoiceMixer::activeVoices() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

void VoiceMixer::mix(float* out, int frames) {
  std::lock_guard lock(mutex_);
  mixLocked(out, frames);
}

// Needs the mutex held. Gain moves linearly over the block: from 0 to 1 in 4 frames it is 0, 0.25,
// 0.5 and 0.75, and the next block starts at 1.
void VoiceMixer::mixLocked(float* out, int frames) {
  std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
  if (frames <= 0) return;
  const float invFrames = 1.0f / static_cast<float>(frames);
  for (Voice& v : voices_) {
    if (!v.active) continue;
    const float g0 = v.gain;
    const float dg = (v.target - v.gain) * invFrames;
    int done = 0;
    // Goes round more than once when a looping clip ends inside the block. At position 90 of 100
    // with 32 frames to fill, it takes 10 frames, then 22 from the start.
    while (done < frames) {
      const int take = static_cast<int>(std::min<std::uint32_t>(frames - done, v.frames - v.pos));
      const std::int16_t* src = v.data + 2 * static_cast<std::size_t>(v.pos);
      float* dst = out + 2 * static_cast<std::size_t>(done);
      float g = (g0 + dg * static_cast<float>(done)) * kToFloat;
      const float step = dg * kToFloat;
      for (int i = 0; i < take; ++i) {
        dst[2 * i] += static_cast<float>(src[2 * i]) * g;
        dst[2 * i + 1] += static_cast<float>(src[2 * i + 1]) * g;
        g += step;
      }
      done += take;
      v.pos += static_cast<std::uint32_t>(take);
      if (v.pos >= v.frames) {
        if (!v.loop) {
          v.active = false;
          break;
        }
        v.pos = 0;
      }
    }
    v.gain = v.target;
  }
}

void VoiceMixer::mixS16(std::int16_t* out, int frames) {
  std::lock_guard lock(mutex_);
  while (frames > 0) {
    const int n = std::min(frames, kBlockFrames);
    mixLocked(scratch_.data(), n);
    // Summed voices can go beyond full scale, so samples are clamped before conversion; otherwise
    // the cast could overflow int16.
    for (int i = 0; i < 2 * n; ++i) {
      float s = std::clamp(scratch_[i], -1.0f, 1.0f) * 32767.0f;
      out[i] = static_cast<std::int16_t>(s);
    }
    out += 2 * n;
    frames -= n;
  }
}

void VoiceMixer::skip(int frames) {
  if (frames <= 0) return;
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (!v.active) continue;
    // Added in 64 bits so the sum cannot wrap. A looping clip of 100 frames at position 90,
    // skipped by 250, reaches 340 and continues at 40.
    std::uint64_t pos = v.pos + static_cast<std::uint64_t>(frames);
    if (pos < v.frames) {
      v.pos = static_cast<std::uint32_t>(pos);
    } else if (v.loop) {
      v.pos = static_cast<std::uint32_t>(pos % v.frames);
    } else {
      v.active = false;
    }
    v.gain = v.target;
  }
}

}  // namespace cl
