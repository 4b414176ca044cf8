#include "platform/audio/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <utility>

#include "platform/audio/audio_decoder.h"
#include "platform/audio/voice_mixer.h"

namespace cl {
namespace {
void callback(void* self, Uint8* stream, int bytes) {
  static_cast<SdlAudioBackend*>(self)->fill(stream, bytes);
}
}  // namespace

SdlAudioBackend::~SdlAudioBackend() {
  stop();
}

bool SdlAudioBackend::start(VoiceMixer& mixer, std::string*) {
  stop();
  mixer_ = &mixer;
  // The backend joins the worker when it stops or goes, so the worker may use it until then.
  opener_ = std::thread([this] {
    open();
    SDL_TLSCleanup();  // what SDL keeps for a thread it did not start goes with it
  });
  return true;
}

void SdlAudioBackend::open() {
  std::lock_guard lock(AudioDecoder::mixerMutex());
  auto fail = [this](std::string why) {
    std::lock_guard errorLock(errorMutex_);
    startError_ = std::move(why);
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    fail(std::string("cannot start SDL audio: ") + SDL_GetError());
    return;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  // No format changes allowed: SDL converts to the device, and our PCM stays as it is.
  if (Mix_OpenAudioDevice(AudioPcm::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    fail(std::string("cannot open the audio device: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  Mix_HookMusic(callback, this);
}

std::string SdlAudioBackend::takeStartError() {
  std::lock_guard lock(errorMutex_);
  return std::exchange(startError_, {});
}

void SdlAudioBackend::stop() {
  if (opener_.joinable()) opener_.join();
  if (!open_) return;
  std::lock_guard lock(AudioDecoder::mixerMutex());
  Mix_HookMusic(nullptr, nullptr);  // returns only once the callback is out of our code
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
  mixer_ = nullptr;
}

void SdlAudioBackend::fill(unsigned char* stream, int bytes) {
  if (!mixer_ || paused_.load(std::memory_order_relaxed)) {
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
    return;
  }
  // A stereo int16 frame takes 4 bytes, so a 4096-byte buffer asks for 1024 frames.
  mixer_->mixS16(reinterpret_cast<std::int16_t*>(stream), bytes / 4);
}

}  // namespace cl
