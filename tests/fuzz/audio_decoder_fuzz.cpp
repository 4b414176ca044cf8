// Sound files as the game's clips and the player's music folder give them: WAV, Ogg Vorbis, MP3.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/audio/audio_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cl::AudioPcm pcm;
  std::string error;
  cl::AudioDecoder::decodeMemory(data, size, pcm, error);
  return 0;
}
