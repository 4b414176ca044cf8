#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace cl::test {

// A small file system of its own (256 KB), mounted in a mount namespace of a child process (as
// root, or as a user namespace's root), so that a full disk and a read-only one are real and
// nothing outside the child sees them. Where no mount namespace can be had, run() passes and
// skipped() says so.
class SmallDisk {
 public:
  // Runs `body` in a child on the file system mounted at `mountPoint` (an empty folder); the
  // body returns what went wrong, empty when nothing did.
  static ::testing::AssertionResult run(const std::filesystem::path& mountPoint,
                                        const std::function<std::string(SmallDisk&)>& body);
  static bool skipped() { return skipped_; }

  const std::filesystem::path& dir() const { return dir_; }
  // Fills the disk to the last byte with files of its own; makeRoom() removes them.
  void fill();
  void makeRoom();
  bool remount(bool readOnly);

 private:
  explicit SmallDisk(std::filesystem::path dir) : dir_(std::move(dir)) {}
  bool mount();

  std::filesystem::path dir_;
  static inline bool skipped_ = false;
};

// For the body of SmallDisk::run: returns the failed condition and its line.
#define CL_CHECK_OR_REPORT(cond) \
  if (!(cond)) return std::string("line ") + std::to_string(__LINE__) + ": " #cond

}  // namespace cl::test
