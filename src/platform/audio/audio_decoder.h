#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include "platform/audio/voice_mixer.h"

namespace cl {

// Turns WAV, OGG and MP3 files into stereo 44.1 kHz int16 (through SDL and SDL_mixer).
class AudioDecoder {
 public:
  // False with `error` naming the file when it cannot be read or decoded. Thread-safe.
  static bool decodeFile(const std::filesystem::path& file, AudioPcm& out, std::string& error);
  static bool decodeMemory(const void* data, std::size_t size, AudioPcm& out, std::string& error);
  // Frees what SDL keeps per thread; a worker thread that decoded calls it before it ends.
  static void endWorkerThread();
  // Held while SDL_mixer is opened or closed, and while it decodes.
  static std::mutex& mixerMutex();
};

}  // namespace cl
