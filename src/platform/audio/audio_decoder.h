#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include "platform/audio/voice_mixer.h"

namespace cl {

// Turns WAV, Ogg Vorbis and MP3 files into stereo 44.1 kHz int16 (WAV through SDL, the others
// through libvorbisfile and libmpg123). Sample rates from 8 to 192 kHz, 1 to 8 channels, files up
// to 128 MB and sounds up to 10 minutes; anything else is refused with the reason.
class AudioDecoder {
 public:
  // False with `error` naming the file when it cannot be read or decoded. Thread-safe.
  static bool decodeFile(const std::filesystem::path& file, AudioPcm& out, std::string& error);
  static bool decodeMemory(const void* data, std::size_t size, AudioPcm& out, std::string& error);
  // Frees what SDL keeps per thread; a worker thread that decoded calls it before it ends.
  static void endWorkerThread();
  // Held while SDL_mixer is opened or closed.
  static std::mutex& mixerMutex();
};

}  // namespace cl
