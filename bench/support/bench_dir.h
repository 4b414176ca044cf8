#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace cl::bench {

// A fresh folder on a real disk; CL_BENCH_DIR picks where (the default temp folder may be tmpfs).
class BenchDir {
 public:
  BenchDir() {
    const char* base = std::getenv("CL_BENCH_DIR");
    std::filesystem::path root =
        base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
    std::string pattern = (root / "cl_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed in " + root.string());
    path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace cl::bench
