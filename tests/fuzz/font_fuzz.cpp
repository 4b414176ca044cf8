// Font files from the asset folder: checked, then laid out as a text draws them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cl::Font font;
  std::string error;
  if (!font.loadBytes(std::vector<unsigned char>(data, data + size), "Fuzz.ttf", error)) return 0;
  cl::Font::Style style;
  style.pixelSize = 12.0f;
  font.layout("Hello, World! 0123456789 \xc3\xa9\xc3\xbc\xc3\x9f ?", cl::UiRect{0, 0, 200, 80},
              style);
  return 0;
}
