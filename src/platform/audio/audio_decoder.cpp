/*
 * Decodes a whole sound held in memory and passes the result to convert(), which brings it to
 * stereo int16 at 44.1 kHz. WAV data goes through SDL's own loader, which needs neither an open
 * device nor the lock. Other data goes through SDL_mixer under mixerMutex(), with a DecodeSession
 * providing a dummy device if none is open. decodeFile() reads the file first and puts its path in
 * front of any error.
 */
#include "platform/audio/audio_decoder.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace cl {
namespace {

// Converts any SDL sample layout to stereo int16 at 44.1 kHz.
bool convert(const Uint8* data, std::size_t bytes, SDL_AudioFormat format, int channels, int rate,
             AudioPcm& out, std::string& error) {
  // Samples already in the target layout are copied without a resampler.
  if (format == AUDIO_S16SYS && channels == 2 && rate == AudioPcm::kSampleRate) {
    // The division comes before the mask: 10 bytes give 5 values, cut to 4 so that only whole
    // stereo frames remain.
    out.samples.resize(bytes / sizeof(std::int16_t) & ~std::size_t{1});
    std::memcpy(out.samples.data(), data, out.samples.size() * sizeof(std::int16_t));
    return true;
  }
  SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate,
                                               AUDIO_S16SYS, 2, AudioPcm::kSampleRate);
  if (!stream) {
    error = std::string("cannot convert its samples: ") + SDL_GetError();
    return false;
  }
  // The resampler holds back the last few hundred frames even when flushed, so silence goes in
  // after the sound and the result is cut to the length the sound really has.
  const std::size_t frameBytes = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
  const std::size_t inFrames = frameBytes ? bytes / frameBytes : 0;
  // Output length rounded to the nearest frame: 1000 frames at 22050 Hz become 2000.
  const std::size_t want =
      static_cast<std::size_t>(static_cast<double>(inFrames) * AudioPcm::kSampleRate / rate + 0.5);
  // Unsigned formats rest at their midpoint, so zero bytes there would be a full negative swing
  // instead of silence.
  std::vector<Uint8> pad(frameBytes * 4096, SDL_AUDIO_ISSIGNED(format) ? 0 : 0x80);
  bool ok = SDL_AudioStreamPut(stream, data, static_cast<int>(bytes)) == 0 &&
            SDL_AudioStreamPut(stream, pad.data(), static_cast<int>(pad.size())) == 0 &&
            SDL_AudioStreamFlush(stream) == 0;
  if (ok) {
    out.samples.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) /
                       sizeof(std::int16_t));
    int got =
        SDL_AudioStreamGet(stream, out.samples.data(), static_cast<int>(out.samples.size() * 2));
    ok = got >= 0;
    if (ok) {
      // got counts bytes, and a stereo int16 frame takes 4. Taking the smaller count cuts off the
      // padding and also never keeps samples that were not written.
      std::size_t frames = std::min(static_cast<std::size_t>(got) / 4, want);
      out.samples.resize(frames * 2);
    }
  }
  if (!ok) error = std::string("cannot convert its samples: ") + SDL_GetError();
  SDL_FreeAudioStream(stream);
  return ok;
}

// The two tags sit at offsets 0 and 8 with a 4-byte size between them, so fewer than 12 bytes
// cannot match and are not compared.
bool isWav(const void* data, std::size_t size) {
  const char* c = static_cast<const char*>(data);
  return size >= 12 && std::memcmp(c, "RIFF", 4) == 0 && std::memcmp(c + 8, "WAVE", 4) == 0;
}

// SDL_mixer decodes only while it is open. When no audio device is open (the null backend,
// tests) one is opened on SDL's dummy driver for the length of the decode.
class DecodeSession {
 public:
  DecodeSession() {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // With the mixer already open both flags stay false, so the destructor leaves that device
    // running.
    if (Mix_QuerySpec(&freq, &format, &channels)) return;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
      const char* previous = SDL_GetHint(SDL_HINT_AUDIODRIVER);
      // Copied because setting the hint can free the string that previous points to.
      std::string keep = previous ? previous : "";
      SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
      bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
      // Put back even when the start failed, so that a later audio start does not inherit the
      // dummy driver.
      SDL_SetHint(SDL_HINT_AUDIODRIVER, previous ? keep.c_str() : nullptr);
      if (!ok) return;
      quitSdl_ = true;
    }
    if (Mix_OpenAudioDevice(AudioPcm::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0)
      closeMixer_ = true;
  }
  ~DecodeSession() {
    // Undoes only what this session opened, in reverse order: the mixer closes before the SDL
    // audio it runs on.
    if (closeMixer_) Mix_CloseAudio();
    if (quitSdl_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  DecodeSession(const DecodeSession&) = delete;
  DecodeSession& operator=(const DecodeSession&) = delete;

 private:
  bool quitSdl_ = false;
  bool closeMixer_ = false;
};

}  // namespace

void AudioDecoder::endWorkerThread() {
  SDL_TLSCleanup();
}

std::mutex& AudioDecoder::mixerMutex() {
  static std::mutex mutex;
  return mutex;
}

bool AudioDecoder::decodeMemory(const void* data, std::size_t size, AudioPcm& out,
                                std::string& error) {
  if (size == 0) {
    error = "the file is empty";
    return false;
  }
  if (isWav(data, size)) {
    SDL_AudioSpec wavSpec;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    // The 1 makes SDL close rw on success and failure alike, so it is not freed here.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavSpec, &buffer, &bytes)) {
      error = std::string("cannot decode WAV: ") + SDL_GetError();
      return false;
    }
    bool ok = convert(buffer, bytes, wavSpec.format, wavSpec.channels, wavSpec.freq, out, error);
    SDL_FreeWAV(buffer);
    return ok;
  }
  // Declared before the session, so it is destroyed after it and the dummy device is closed with
  // the lock still held.
  std::lock_guard lock(mixerMutex());
  // Runs once per process. The result is not checked, since a missing decoder shows up as a failed
  // load below.
  static const int formats = Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  (void)formats;
  DecodeSession session;
  int freq = 0, channels = 0;
  Uint16 format = 0;
  // Reads the format the mixer really runs at. Loaded chunks are converted to that format, so
  // convert() needs it to interpret them.
  if (!Mix_QuerySpec(&freq, &format, &channels)) {
    error = std::string("no decoder available: ") + SDL_GetError();
    return false;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    error = std::string("cannot decode: ") + Mix_GetError();
    return false;
  }
  bool ok = convert(chunk->abuf, chunk->alen, format, channels, freq, out, error);
  Mix_FreeChunk(chunk);
  return ok;
}

bool AudioDecoder::decodeFile(const std::filesystem::path& file, AudioPcm& out,
                              std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot read the file";
    return false;
  }
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string why;
  if (!decodeMemory(bytes.data(), bytes.size(), out, why)) {
    error = file.string() + ": " + why;
    return false;
  }
  // A file that decodes to nothing, such as a WAV with only a header, counts as a failure, so
  // success means at least one frame.
  if (out.frames() == 0) {
    error = file.string() + ": no samples";
    return false;
  }
  return true;
}

}  // namespace cl
