/*
 * Supports tests that run service clients and separate programs. ServicesTest gives each test its
 * own data folder and pumps frames until background work has arrived, and ChildProcess starts a
 * program with pipes on its standard input and output and talks to it line by line. Waits for
 * results take a limit in seconds, whereas ChildProcess::wait() blocks until the child ends.
 */
#include "support/services_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

extern char** environ;

namespace cl::test {

namespace fs = std::filesystem;

fs::path makeTempDir(const std::string& prefix) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = prefix + "_" + std::to_string(::getpid());
  // Outside a running test there is no test info, and the name is then just prefix and process id.
  if (info) name += std::string("_") + info->test_suite_name() + "_" + info->name();
  // Parameterized test names contain slashes, which would turn one folder into nested ones.
  for (char& c : name)
    if (c == '/') c = '_';
  fs::path dir = fs::temp_directory_path() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

ServicesTest::ServicesTest() : data(makeTempDir("cl_services")) {}

ServicesTest::~ServicesTest() {
  engine_.reset();  // the clients stop before their folder goes
  // With an error code the removal reports failure without throwing, which matters in a
  // destructor.
  std::error_code ec;
  fs::remove_all(data, ec);
}

// A failed ASSERT leaves only this function; the calling test carries on.
void ServicesTest::setEnv(const std::string& path, const nlohmann::json& value) {
  std::string error;
  ASSERT_TRUE(env().set(path, value, error)) << error;
}

void ServicesTest::restart() {
  // Copied before newEngine() destroys the engine it came from. The data folder stays, so the new
  // run finds what the old one left.
  nlohmann::json environment = env().document();
  newEngine();
  ServicesEnvironment::install(engine(), environment);
}

bool ServicesTest::waitFor(const std::function<bool()>& done, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The condition is tested before the time limit, so one that already holds returns true without
  // running a frame.
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // A frame of zero length delivers finished work without moving game time.
    engine_->runFrames(1, 0.0);
  }
  return true;
}

bool ServicesTest::settle(double seconds) {
  return waitFor([this] { return engine_->mainThread().idle(); }, seconds);
}

int ServicesTest::errorsContaining(std::string_view text) const {
  int n = 0;
  for (const LogLine& line : engine_->log().lines())
    if (line.level == LogLevel::Error && line.text.find(text) != std::string::npos) ++n;
  return n;
}

// Builds an environment entry that keeps the caller's options and adds these after them: "a=1"
// gives "ASAN_OPTIONS=a=1:handle_segv=0:...".
std::string withoutSanitizerSignalHandlers() {
  const char* options = std::getenv("ASAN_OPTIONS");
  std::string entry = "ASAN_OPTIONS=" + std::string(options ? options : "");
  if (options && *options) entry += ":";
  return entry + "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0";
}

// Starts argv[0], which must be a path because posix_spawn does not search PATH. If a pipe or the
// spawn fails, pid_ is not set, and kill() and wait() then have no process to act on.
ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment) {
  // A child that died must not take the test with it when it is written to.
  ::signal(SIGPIPE, SIG_IGN);
  int fds[2], input[2];
  // Close-on-exec, so that no other child keeps them open; the copies on 0 and 1 stay.
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  if (::pipe2(input, O_CLOEXEC) != 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, input[1]);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> entries = environment;
  for (char** e = environ; *e; ++e) {
    std::string_view entry(*e);
    std::string_view name = entry.substr(0, entry.find('='));
    bool replaced = false;
    // Compares whole names up to the equals sign, so a given entry replaces the inherited one and
    // the child does not get both.
    for (const std::string& mine : environment)
      replaced = replaced || std::string_view(mine).substr(0, mine.find('=')) == name;
    if (!replaced) entries.emplace_back(entry);
  }
  // Pointers are taken only once entries is complete, since growing the vector could move its
  // strings.
  std::vector<char*> envp;
  for (std::string& e : entries) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0) pid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  ::close(input[0]);
  // The parent has closed its copies of the child's ends; otherwise a read would never report the
  // end of output after the child exits.
  out_ = fds[0];
  in_ = input[1];
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    // Collects the killed child, which would otherwise remain as a zombie.
    wait();
  }
  if (out_ >= 0) ::close(out_);
  if (in_ >= 0) ::close(in_);
}

void ChildProcess::writeLine(const std::string& line) {
  std::string text = line + "\n";
  const char* p = text.data();
  std::size_t left = text.size();
  // A pipe may take only part of the text, so the rest is sent in further writes. With SIGPIPE
  // ignored, a dead child shows up as a failed write and the line is dropped.
  while (left > 0) {
    ssize_t n = ::write(in_, p, left);
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

// Returns one line without its newline and keeps the rest: after reading "a\nb" it returns "a" and
// holds "b" for the next call. Nothing is returned on timeout, on error or at end of output, even
// if an unfinished line is waiting.
std::optional<std::string> ChildProcess::readLine(double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (true) {
    if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
      std::string line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      return line;
    }
    // Worked out afresh each round, so a child that sends small pieces cannot stretch the limit.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
    char chunk[4096];
    ssize_t n = ::read(out_, chunk, sizeof chunk);
    if (n <= 0) return std::nullopt;
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
}

void ChildProcess::kill(int signal) {
  // After reaping, the system may give the same id to another process, so no signal is sent then.
  if (pid_ > 0 && !reaped_) ::kill(pid_, signal);
}

// Reaps at most once and then returns the stored status. This is the raw waitpid value, to be read
// with macros such as WIFEXITED, not an exit code.
int ChildProcess::wait() {
  if (pid_ > 0 && !reaped_ && ::waitpid(pid_, &status_, 0) == pid_) reaped_ = true;
  return status_;
}

}  // namespace cl::test
