#include "platform/ui/image_decoder.h"

#include <cstdint>

// Static linkage keeps stb_image private to this file, whoever else embeds it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
// Pictures are PNG files (textures/NAME.png); stb's JPEG reader is left out, as it fails on
// damaged files and no picture of the game needs it.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
// Bigger pictures than any phone draws are refused before their pixels are allocated.
#define STBI_MAX_DIMENSIONS 8192
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wtype-limits"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace cl {
namespace {

// stb_image allocates for a chunk's declared length before it reads the chunk, so a file cut
// short (or lying) could make it allocate a gigabyte: every chunk must lie inside the file.
bool chunksInsideFile(std::string_view bytes, std::string& reason) {
  constexpr std::uint64_t kSignature = 8, kHeader = 8, kChunkFrame = 12;  // length, type, CRC
  for (std::uint64_t at = kSignature; at + kHeader <= bytes.size();) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    const std::uint64_t length = (std::uint64_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    if (at + kChunkFrame + length > bytes.size()) {
      reason = "a chunk runs past the end of the file";
      return false;
    }
    if (bytes.compare(at + 4, 4, "IEND") == 0) break;
    at += kChunkFrame + length;
  }
  return true;
}

}  // namespace

bool decodeRgbaImage(std::string_view bytes, DecodedImage& out, std::string& reason) {
  if (!chunksInsideFile(bytes, reason)) return false;
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                        static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) {
    const char* why = stbi_failure_reason();
    reason = why ? why : "unknown";
    return false;
  }
  out.width = w;
  out.height = h;
  out.pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace cl
