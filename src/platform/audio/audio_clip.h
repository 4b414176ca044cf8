#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/voice_mixer.h"
#include "platform/engine/assets.h"

namespace cl {

enum class AudioLoadState { Unloaded, Loading, Loaded, Failed };
const char* audioLoadStateName(AudioLoadState s);

// A sound: stereo 44.1 kHz PCM, decoded from WAV/OGG/MP3 or made in code. Assets named "x" are
// read from assets/audio/x.wav, .ogg or .mp3. A clip loaded from a file address decodes on a
// worker thread; poll loadState() until it is no longer Loading.
class AudioClip : public Asset {
 public:
  static constexpr const char* kAssetKind = "AudioClip";
  static constexpr int kSampleRate = AudioPcm::kSampleRate;
  using Generator = std::function<std::vector<float>()>;  // interleaved stereo, -1..1

  AudioClip() = default;
  ~AudioClip() override;

  static std::shared_ptr<AudioClip> fromPcm(std::string name, std::vector<std::int16_t> stereo);
  static std::shared_ptr<AudioClip> fromFloat(std::string name, const std::vector<float>& stereo);
  // Made on first use, so that unused generated sounds cost nothing. With a `keptIn` file the
  // samples are made once: read from the file when it holds them, else made and written there.
  static std::shared_ptr<AudioClip> generated(std::string name, float seconds, Generator generate,
                                              std::filesystem::path keptIn = {});
  // A generated clip starts making its samples on a worker now; a play before they are done
  // waits for them.
  void prepareInBackground();
  // Decodes now; the clip is Loaded or Failed (error() names the file).
  static std::shared_ptr<AudioClip> decode(const std::filesystem::path& file);
  // A file path or a "file://" address, decoded in the background.
  static std::shared_ptr<AudioClip> loadFile(const std::string& address);

  AudioLoadState loadState() const;
  std::string error() const;
  const std::string& sourcePath() const { return source_; }  // empty when made in code
  float length() const;                                      // seconds; 0 until loaded
  std::uint32_t frames() const;
  // The samples; none unless loaded.
  std::shared_ptr<const AudioPcm> pcm() const;

 private:
  void finish(std::shared_ptr<const AudioPcm> pcm, std::string error);
  // Makes a generated clip's samples unless they are there (or being made: then it waits).
  void makeSamples() const;

  mutable std::mutex mutex_;
  AudioLoadState state_ = AudioLoadState::Unloaded;
  mutable std::shared_ptr<const AudioPcm> pcm_;  // generated clips fill it on first use
  std::string error_;
  std::string source_;
  mutable std::uint32_t frameHint_ = 0;
  mutable Generator generator_;
  std::filesystem::path keptIn_;
  mutable std::mutex making_;  // held while a generated clip's samples are made
  std::thread worker_;
};

}  // namespace cl
