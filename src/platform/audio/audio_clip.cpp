/*
 * Brings a clip to Loaded or Failed by one of three routes. Samples handed in or decoded on the
 * spot go through finish() before the clip is returned, while loadFile() has a worker thread call
 * finish() later. A generated clip counts as Loaded at once and makes its samples in the first
 * pcm() call. The mutex guards state, samples, error and frame count, so one thread can poll a
 * clip while its worker completes it.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_decoder.h"

namespace cl {

const char* audioLoadStateName(AudioLoadState s) {
  switch (s) {
    case AudioLoadState::Unloaded:
      return "Unloaded";
    case AudioLoadState::Loading:
      return "Loading";
    case AudioLoadState::Loaded:
      return "Loaded";
    case AudioLoadState::Failed:
      return "Failed";
  }
  return "?";
}

// Blocks until a running decode ends; destroying a std::thread that is still joinable would
// terminate the program.
AudioClip::~AudioClip() {
  if (worker_.joinable()) worker_.join();
}

std::shared_ptr<AudioClip> AudioClip::fromPcm(std::string name, std::vector<std::int16_t> stereo) {
  auto clip = std::make_shared<AudioClip>();
  clip->setName(std::move(name));
  auto pcm = std::make_shared<AudioPcm>();
  // A frame is a left and right pair, so a leftover half is dropped: 5 values become 4, which is 2
  // frames.
  if (stereo.size() % 2) stereo.pop_back();
  pcm->samples = std::move(stereo);
  clip->finish(std::move(pcm), {});
  return clip;
}

namespace {
std::vector<std::int16_t> toS16(const std::vector<float>& stereo) {
  std::vector<std::int16_t> out(stereo.size() & ~std::size_t{1});
  for (std::size_t i = 0; i < out.size(); ++i) {
    // NaN and infinity become silence, since clamp lets NaN through and lround has no specified
    // result for it.
    float s = std::isfinite(stereo[i]) ? std::clamp(stereo[i], -1.0f, 1.0f) : 0.0f;
    out[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
  }
  return out;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::fromFloat(std::string name,
                                                const std::vector<float>& stereo) {
  return fromPcm(std::move(name), toS16(stereo));
}

std::shared_ptr<AudioClip> AudioClip::generated(std::string name, float seconds,
                                                Generator generate) {
  auto clip = std::make_shared<AudioClip>();
  clip->setName(std::move(name));
  clip->state_ = AudioLoadState::Loaded;
  // Lets frames() and length() answer before any sample exists: 0.06 s gives about 2646 frames.
  // pcm() replaces it with the real count.
  clip->frameHint_ = static_cast<std::uint32_t>(std::max(0.0f, seconds) * kSampleRate);
  clip->generator_ = std::move(generate);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::decode(const std::filesystem::path& file) {
  auto clip = std::make_shared<AudioClip>();
  clip->setName(file.stem().string());
  clip->source_ = file.string();
  auto pcm = std::make_shared<AudioPcm>();
  std::string error;
  if (AudioDecoder::decodeFile(file, *pcm, error))
    clip->finish(std::move(pcm), {});
  else
    clip->finish(nullptr, std::move(error));
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::string& address) {
  std::string path = address;
  if (path.rfind("file://", 0) == 0) path = path.substr(7);
  auto clip = std::make_shared<AudioClip>();
  clip->setName(std::filesystem::path(path).stem().string());
  clip->source_ = path;
  clip->state_ = AudioLoadState::Loading;
  // The clip joins the worker when it goes, so the worker may use it until then.
  AudioClip* self = clip.get();
  // Name, path and Loading state are set before the thread starts, so setting them needs no lock.
  clip->worker_ = std::thread([self, path] {
    auto pcm = std::make_shared<AudioPcm>();
    std::string error;
    if (AudioDecoder::decodeFile(path, *pcm, error))
      self->finish(std::move(pcm), {});
    else
      self->finish(nullptr, std::move(error));
    AudioDecoder::endWorkerThread();
  });
  return clip;
}

// Null samples mean failure, and the error text is kept only then.
void AudioClip::finish(std::shared_ptr<const AudioPcm> pcm, std::string error) {
  std::lock_guard lock(mutex_);
  if (pcm) {
    pcm_ = std::move(pcm);
    frameHint_ = pcm_->frames();
    state_ = AudioLoadState::Loaded;
  } else {
    error_ = std::move(error);
    state_ = AudioLoadState::Failed;
  }
}

AudioLoadState AudioClip::loadState() const {
  std::lock_guard lock(mutex_);
  return state_;
}

std::string AudioClip::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

std::uint32_t AudioClip::frames() const {
  std::lock_guard lock(mutex_);
  return frameHint_;
}

float AudioClip::length() const {
  return static_cast<float>(frames()) / kSampleRate;
}

std::shared_ptr<const AudioPcm> AudioClip::pcm() const {
  std::lock_guard lock(mutex_);
  // The generator runs under the lock, so a second caller waits instead of generating again, and
  // loadState() and frames() wait too.
  if (!pcm_ && generator_) {
    auto pcm = std::make_shared<AudioPcm>();
    pcm->samples = toS16(generator_());
    generator_ = nullptr;
    frameHint_ = pcm->frames();
    pcm_ = std::move(pcm);
  }
  return state_ == AudioLoadState::Loaded ? pcm_ : nullptr;
}

}  // namespace cl
