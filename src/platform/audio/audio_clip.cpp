/*
 * Holds the samples of a sound and obtains them at once, on a worker thread, or from a generator
 * on first use. Given or decoded samples pass through finish(), which publishes them or an error
 * under mutex_. Generated ones pass through makeSamples(), which may read or write a kept file.
 * Readers receive a shared pointer, so samples in use can outlive the clip. Where both locks are
 * held, making_ is taken before mutex_.
 */
#include "platform/audio/audio_clip.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>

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

// The worker uses a plain pointer to this clip, so the members must not go before it ends.
// Destroying a joinable std::thread would also end the program.
AudioClip::~AudioClip() {
  if (worker_.joinable()) worker_.join();
}

std::shared_ptr<AudioClip> AudioClip::fromPcm(std::string name, std::vector<std::int16_t> stereo) {
  auto clip = std::make_shared<AudioClip>();
  clip->setName(std::move(name));
  auto pcm = std::make_shared<AudioPcm>();
  // Samples come in left and right pairs; a trailing odd one is dropped, so 5 samples become 2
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
    // NaN and infinity become silence, and the clamp keeps the product within 16 bits: 0.5 gives
    // 16384, 1.7 gives 32767 and -1 gives -32767.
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

std::shared_ptr<AudioClip> AudioClip::generated(std::string name, float seconds, Generator generate,
                                                std::filesystem::path keptIn) {
  auto clip = std::make_shared<AudioClip>();
  clip->setName(std::move(name));
  // Reported as loaded although no samples exist yet, because pcm() makes them on demand.
  clip->state_ = AudioLoadState::Loaded;
  // An estimate for length() until the samples are made, when the real count replaces it: 0.5
  // seconds give 22050 frames.
  clip->frameHint_ = static_cast<std::uint32_t>(std::max(0.0f, seconds) * kSampleRate);
  clip->generator_ = std::move(generate);
  clip->keptIn_ = std::move(keptIn);
  return clip;
}

void AudioClip::prepareInBackground() {
  std::lock_guard lock(mutex_);
  // A finished worker stays joinable until joined, so this also stops a second call from assigning
  // over it, which would end the program.
  if (pcm_ || !generator_ || worker_.joinable()) return;
  // The clip joins the worker when it goes, so the worker may use it until then.
  worker_ = std::thread([this] { makeSamples(); });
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
  // Must be set before the thread starts; set later, it could overwrite the result the worker has
  // stored.
  clip->state_ = AudioLoadState::Loading;
  // The clip joins the worker when it goes, so the worker may use it until then.
  AudioClip* self = clip.get();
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

// Samples, frame count and state change under one lock, so a reader that sees Loaded also finds
// the samples. A null `pcm` means failure.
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

namespace {

// A kept clip's file: this tag, the frame count, then the frames as little-endian 16-bit
// stereo samples. A file that does not hold exactly that is made again.
constexpr char kKeptTag[8] = {'C', 'L', 'P', 'C', 'M', '0', '0', '1'};

std::shared_ptr<AudioPcm> readKept(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char tag[8] = {};
  unsigned char count[4] = {};
  if (!in.read(tag, 8) || !std::equal(tag, tag + 8, kKeptTag) ||
      !in.read(reinterpret_cast<char*>(count), 4))
    return nullptr;
  // Put together byte by byte, so the host's byte order does not matter. The top byte is widened
  // first because shifting it by 24 could overflow an int.
  const std::uint32_t frames =
      count[0] | count[1] << 8 | count[2] << 16 | static_cast<std::uint32_t>(count[3]) << 24;
  std::error_code ec;
  // The header is 8 + 4 bytes and a frame is 4, so 22050 frames need 88212 bytes. Checking this
  // before the buffer is made keeps a damaged count from asking for gigabytes.
  if (std::filesystem::file_size(file, ec) != 12 + static_cast<std::uintmax_t>(frames) * 4 || ec)
    return nullptr;
  std::vector<unsigned char> bytes(static_cast<std::size_t>(frames) * 4);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return nullptr;
  auto pcm = std::make_shared<AudioPcm>();
  pcm->samples.resize(bytes.size() / 2);
  for (std::size_t i = 0; i < pcm->samples.size(); ++i)
    pcm->samples[i] = static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return pcm;
}

// Written beside the file and renamed over it, so that a reader (another run) never sees half.
void writeKept(const std::filesystem::path& file, const AudioPcm& pcm) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // The process id keeps two runs that write the same clip from sharing a partial file.
  const auto part = file.string() + "." + std::to_string(::getpid()) + ".part";
  {
    // The inner block closes the stream, and so flushes it, before the rename. If the directory
    // could not be made, the open fails and shows up in the check on `out`.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    const std::uint32_t frames = pcm.frames();
    std::vector<unsigned char> bytes(kKeptTag, kKeptTag + 8);
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<unsigned char>(frames >> shift));
    for (std::int16_t s : pcm.samples) {
      const auto u = static_cast<std::uint16_t>(s);
      bytes.push_back(static_cast<unsigned char>(u));
      bytes.push_back(static_cast<unsigned char>(u >> 8));
    }
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      out.close();
      std::filesystem::remove(part, ec);
      return;  // a full or read-only disk: the samples are made again next time
    }
  }
  std::filesystem::rename(part, file, ec);
  if (ec) std::filesystem::remove(part, ec);
}

}  // namespace

// Does nothing for clips without a generator. Callers queue on making_, and those that waited find
// pcm_ set and return, so the generator is not run twice.
void AudioClip::makeSamples() const {
  std::lock_guard making(making_);
  Generator generate;
  {
    std::lock_guard lock(mutex_);
    if (pcm_ || !generator_) return;
    // Copied so that it can run without mutex_; loadState(), frames() and length() then answer
    // during a long generation.
    generate = generator_;
  }
  std::shared_ptr<AudioPcm> pcm = keptIn_.empty() ? nullptr : readKept(keptIn_);
  if (!pcm) {
    pcm = std::make_shared<AudioPcm>();
    pcm->samples = toS16(generate());
    if (!keptIn_.empty()) writeKept(keptIn_, *pcm);
  }
  std::lock_guard lock(mutex_);
  // Releases whatever the generator captured, and makes later calls return early.
  generator_ = nullptr;
  frameHint_ = pcm->frames();
  pcm_ = std::move(pcm);
}

std::shared_ptr<const AudioPcm> AudioClip::pcm() const {
  // Must come before mutex_ is taken, since makeSamples() locks it too. It can block while samples
  // are made, but not for a file still decoding: that clip has no generator and gives null until
  // Loaded.
  makeSamples();
  std::lock_guard lock(mutex_);
  return state_ == AudioLoadState::Loaded ? pcm_ : nullptr;
}

}  // namespace cl
