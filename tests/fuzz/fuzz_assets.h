#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace cl::fuzz {

// A throw-away asset folder for one fuzzing process: the input's files are written into it
// and read back through the engine's own loaders. Removed when the process ends normally.
class FuzzAssets {
 public:
  static FuzzAssets& instance();
  const std::filesystem::path& root() const { return root_; }
  // Writes `bytes` as `relative` (e.g. "prefabs/P1.json"), creating the folder.
  void write(const std::string& relative, std::string_view bytes) const;
  // Empties the folder of what the last input wrote.
  void clear() const;

 private:
  FuzzAssets();
  ~FuzzAssets();
  std::filesystem::path root_;
};

}  // namespace cl::fuzz
