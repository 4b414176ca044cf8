#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace cl {

// PNG (and other stb_image formats) from a file; none and `error` when it cannot be read.
std::shared_ptr<Texture> readImageFile(const std::filesystem::path& file, std::string& error);
// Whether a picture may be written at `file`: nothing is there yet or a regular file is (never
// a folder, a link or a device), in a folder that exists and can be written. False with the
// reason in `why`.
bool checkPngTarget(const std::filesystem::path& file, std::string& why);
// Writes RGBA8 rows given top to bottom as a PNG at a target checkPngTarget accepts; false and
// `error` on failure.
bool writePngFile(const std::filesystem::path& file, int width, int height,
                  const std::vector<std::uint8_t>& rgbaTopDown, std::string& error);

}  // namespace cl
