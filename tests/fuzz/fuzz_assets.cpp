/*
 * Keeps one temporary folder per process and fills and empties it between inputs. The folder is
 * made on the first call of instance(), and clear() then write() prepare it for each input.
 */
#include "fuzz_assets.h"

#include <unistd.h>

#include <fstream>

namespace cl::fuzz {

FuzzAssets& FuzzAssets::instance() {
  static FuzzAssets assets;
  return assets;
}

// The process id in the name keeps fuzzers running side by side out of each other's folder.
FuzzAssets::FuzzAssets()
    : root_(std::filesystem::temp_directory_path() / ("cl_fuzz_" + std::to_string(::getpid()))) {
  std::filesystem::create_directories(root_);
}

FuzzAssets::~FuzzAssets() {
  // With an error code, a failed removal is not thrown out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

void FuzzAssets::write(const std::string& relative, std::string_view bytes) const {
  const auto file = root_ / relative;
  std::filesystem::create_directories(file.parent_path());
  // The stream is a temporary, closed at the end of this statement, so a loader can read the file
  // straight afterwards.
  std::ofstream(file, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void FuzzAssets::clear() const {
  std::error_code ec;
  // Only the entries go; the root stays for the next write().
  for (const auto& entry : std::filesystem::directory_iterator(root_, ec))
    std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace cl::fuzz
