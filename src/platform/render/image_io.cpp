/*
 * Loads image files into textures and writes RGBA pixels out as PNG. Reading decodes the whole
 * file in memory and flips the rows; writing takes rows from the top and does not flip.
 * writePngFile() checks the pixels, then the target, then encodes in memory, and opens the file
 * last, so a failure before that leaves an existing file as it was. Failures come back as null or
 * false with a text for the caller.
 */
#include "platform/render/image_io.h"

#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/ui/image_decoder.h"

namespace cl {

std::shared_ptr<Texture> readImageFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return nullptr;
  }
  // The extra parentheses keep this from being parsed as a function declaration.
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
  // In a picture 4 rows high, file row 0 goes to texture row 3 and file row 3 to row 0.
  for (int y = 0; y < image.height; ++y)
    std::memcpy(t->pixels().data() + row * (image.height - 1 - y), image.pixels.data() + row * y,
                row);
  t->apply();
  return t;
}

bool checkPngTarget(const std::filesystem::path& file, std::string& why) {
  namespace fs = std::filesystem;
  if (!file.has_filename()) {
    why = "no file name: \"" + file.string() + "\"";
    return false;
  }
  std::error_code ec;
  // Does not follow links, so a symbolic link is refused even when it leads to a regular file. A
  // file that does not exist yet passes.
  fs::file_status status = fs::symlink_status(file, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    why = file.string() + " is not a regular file";
    return false;
  }
  // A bare name such as "shot.png" has no parent path and means the current folder.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec)) {
    why = "the folder " + folder.string() + " does not exist";
    return false;
  }
  if (::access(folder.c_str(), W_OK) != 0) {
    why = "the folder " + folder.string() + " cannot be written";
    return false;
  }
  return true;
}

namespace {

// Highest byte first, as PNG wants it: 1280 becomes 0, 0, 5, 0.
void put32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<unsigned char>(v >> shift));
}

// The length counts the data alone, while the checksum covers type and data, which is why start is
// taken after the length is written. An empty chunk still takes 12 bytes.
void chunk(std::vector<unsigned char>& out, const char type[4], const unsigned char* data,
           std::size_t size) {
  put32(out, static_cast<std::uint32_t>(size));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  put32(out, static_cast<std::uint32_t>(
                 crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// A PNG made for speed: unfiltered rows and zlib's fastest level, several times quicker to
// write than a small file is worth to a screenshot.
bool encodePng(int width, int height, const std::vector<std::uint8_t>& rgba,
               std::vector<unsigned char>& png) {
  // Each row gets one extra byte in front for its filter type, so a 2 by 2 picture takes (8 + 1) *
  // 2 = 18 bytes.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<unsigned char> raw((row + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    unsigned char* line = &raw[(row + 1) * static_cast<std::size_t>(y)];
    line[0] = 0;  // no filter
    std::memcpy(line + 1, rgba.data() + row * static_cast<std::size_t>(y), row);
  }
  // Starts as the worst-case size for the buffer; compress2() replaces it with the real one, so
  // IDAT is written with packedSize and not packed.size().
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                Z_BEST_SPEED) != Z_OK)
    return false;
  static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  png.assign(std::begin(kSignature), std::end(kSignature));
  std::vector<unsigned char> header;
  put32(header, static_cast<std::uint32_t>(width));
  put32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
  chunk(png, "IHDR", header.data(), header.size());
  chunk(png, "IDAT", packed.data(), packedSize);
  chunk(png, "IEND", nullptr, 0);
  return true;
}

}  // namespace

bool writePngFile(const std::filesystem::path& file, int width, int height,
                  const std::vector<std::uint8_t>& rgbaTopDown, std::string& error) {
  // A longer buffer is accepted and its tail ignored. Widening to size_t comes before the
  // multiplication, which could overflow an int for a large picture.
  if (width <= 0 || height <= 0 ||
      rgbaTopDown.size() < static_cast<std::size_t>(width) * height * 4) {
    error = "no picture to write to " + file.string();
    return false;
  }
  if (!checkPngTarget(file, error)) return false;
  std::vector<unsigned char> png;
  if (!encodePng(width, height, rgbaTopDown, png)) {
    error = "cannot encode a PNG for " + file.string();
    return false;
  }
  // Opening empties an existing file, so an error from here on can leave it empty or cut short.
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
