/*
 * Forks a child that takes namespaces of its own, mounts a small tmpfs there and runs the caller's
 * body on it, while the parent collects the outcome. The pipe carries the body's text back; the
 * exit status tells success (0), failure (1) or no mount (77). The mount belongs to the child's
 * namespace, so it goes with the child and the parent unmounts nothing. Variables the body changes
 * stay in the child as well.
 */
#include "support/small_disk.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace cl::test {
namespace {
constexpr int kCannotMount = 77;
constexpr const char* kOptions = "size=256k";
}  // namespace

::testing::AssertionResult SmallDisk::run(const std::filesystem::path& mountPoint,
                                          const std::function<std::string(SmallDisk&)>& body) {
  int fds[2];
  if (pipe(fds) != 0) return ::testing::AssertionFailure() << "no pipe";
  pid_t pid = fork();
  if (pid == 0) {
    ::close(fds[0]);
    SmallDisk disk(mountPoint);
    int code = kCannotMount;
    std::string report;
    if (disk.mount()) {
      report = body(disk);
      code = report.empty() ? 0 : 1;
    }
    (void)!write(fds[1], report.data(), report.size());
    // _exit skips the exit handlers and static destructors inherited from the parent, and does not
    // flush its buffered output a second time.
    _exit(code);
  }
  ::close(fds[1]);
  std::string report;
  char buf[512];
  // Read to the end before waiting: with a report larger than the pipe's buffer the child would
  // block in write and never exit. The end is seen only once the parent's own write end is closed
  // too.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
    report.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotMount) {
    skipped_ = true;
    return ::testing::AssertionSuccess();
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "status " << status << ": " << report;
}

void SmallDisk::fill() {
  std::ofstream out(dir_ / "filler", std::ios::binary);
  const std::string block(4096, 'x');
  while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
  }
  // Flushing every byte makes the stream meet the full disk at once instead of holding bytes in
  // its buffer.
  std::ofstream rest(dir_ / "filler2", std::ios::binary);
  while (rest.put('x')) rest.flush();
}

void SmallDisk::makeRoom() {
  std::filesystem::remove(dir_ / "filler");
  std::filesystem::remove(dir_ / "filler2");
}

bool SmallDisk::remount(bool readOnly) {
  return ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0),
                 kOptions) == 0;
}

bool SmallDisk::mount() {
  // Read before unshare: in a new user namespace without a map both calls return the overflow id.
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  if (uid != 0) {
    // An unprivileged process may write gid_map only after setgroups is denied. Each map makes one
    // outer id appear as 0 inside.
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  }
  // Nothing mounted here may reach the parent's view of the file system.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, kOptions) == 0;
}

}  // namespace cl::test
