#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cl {

// A PNG decoded to RGBA8, rows from the top down as image files store them.
struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4
};

// The program's one image decoder (sprites and textures both read through it). False, with
// `reason` in the decoder's words, when the bytes are no image it reads.
bool decodeRgbaImage(std::string_view bytes, DecodedImage& out, std::string& reason);

}  // namespace cl
