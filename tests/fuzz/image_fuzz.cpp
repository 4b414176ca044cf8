// Pictures (PNG, JPEG) as textures and sprites give them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/image_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cl::DecodedImage image;
  std::string reason;
  cl::decodeRgbaImage(std::string_view(reinterpret_cast<const char*>(data), size), image, reason);
  return 0;
}
