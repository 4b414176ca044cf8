#include "platform/render/image_io.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/ui/image_decoder.h"

// A private copy of stb's writer, so that nobody else's copy in the program clashes with ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace cl {

std::shared_ptr<Texture> readImageFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return nullptr;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DecodedImage image;
  std::string reason;
  if (!decodeRgbaImage(bytes, image, reason)) {
    error = file.string() + ": not a readable image (" + reason + ")";
    return nullptr;
  }
  auto t = std::make_shared<Texture>(image.width, image.height);
  // Row 0 of a texture is at the bottom, like texture coordinates; files store the top first.
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y)
    std::memcpy(t->pixels().data() + row * (image.height - 1 - y), image.pixels.data() + row * y,
                row);
  t->apply();
  return t;
}

namespace {
void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  auto* p = static_cast<unsigned char*>(data);
  out->insert(out->end(), p, p + size);
}
}  // namespace

bool writePngFile(const std::filesystem::path& file, int width, int height,
                  const std::vector<std::uint8_t>& rgbaTopDown, std::string& error) {
  if (width <= 0 || height <= 0 || rgbaTopDown.size() < static_cast<std::size_t>(width) * height * 4) {
    error = "no picture to write to " + file.string();
    return false;
  }
  std::vector<unsigned char> png;
  if (!stbi_write_png_to_func(appendBytes, &png, width, height, 4, rgbaTopDown.data(), width * 4)) {
    error = "cannot encode a PNG for " + file.string();
    return false;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace cl
