/*
 * Keeps the latest log lines in a fixed ring, writes reports of fatal and non-fatal errors to a
 * folder, and uploads them on a worker thread. The log's tap fills the ring through keepLine(),
 * while signals and std::terminate reach writeFatalReport() through the process-wide holder.
 * Switching reporting on or recording an exception schedules uploadPending(), which deletes what
 * the server accepts and schedules a retry after a failure. Handlers, tap and worker all point
 * back at the reporter, so onQuit() must detach them before it is destroyed.
 */
#include "platform/services/crash_reporter.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "platform/engine/engine.h"
#include "platform/services/services_environment.h"

namespace cl {

namespace fs = std::filesystem;

namespace {

constexpr std::array<int, 6> kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};

// The reporter that holds the process's handlers. A signal handler can reach nothing but
// process-wide state, so this is the one place the reporter is global.
std::atomic<CrashReporter*> holder{nullptr};
// Indexed by signal number, hence NSIG entries; only those of kFatalSignals are filled and read.
struct sigaction previousActions[NSIG];
std::terminate_handler previousTerminate = nullptr;
// The handler's own stack: a stack overflow leaves none to run on.
alignas(16) char alternateStack[64 * 1024];

const char* signalName(int sig) {
  switch (sig) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
    case SIGABRT:
      return "SIGABRT";
    case SIGTRAP:
      return "SIGTRAP";
  }
  return "signal";
}

// ---- async-signal-safe writing: no allocation, no locks, no stdio ----

void writeAll(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, data, n);
    // A signal can interrupt write() before it has taken a byte, and it may also take fewer bytes
    // than asked, so the loop goes on with the remainder. Other errors end it quietly.
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    data += w;
    n -= static_cast<std::size_t>(w);
  }
}

void writeText(int fd, const char* text) {
  writeAll(fd, text, std::strlen(text));
}

// Decimal digits of `value` into `out` (at least 21 bytes); returns the length.
std::size_t formatUnsigned(unsigned long long value, char* out) {
  char digits[21];
  std::size_t n = 0;
  // Digits come out lowest first, so 305 is gathered as 5, 0, 3 and then reversed. Testing at the
  // end lets zero give "0". The largest 64-bit value has 20 digits, which with the NUL makes 21
  // bytes.
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (std::size_t i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
  out[n] = '\0';
  return n;
}

void writeNumber(int fd, unsigned long long value) {
  char text[22];
  writeAll(fd, text, formatUnsigned(value, text));
}

// Appends `text` to `buffer` (NUL-terminated, `size` bytes); false when it does not fit.
bool append(char* buffer, std::size_t size, const char* text) {
  std::size_t used = std::strlen(buffer);
  std::size_t n = std::strlen(text);
  // The extra byte is for the NUL. Text that does not fit leaves the buffer as it was, not cut
  // short.
  if (used + n + 1 > size) return false;
  std::memcpy(buffer + used, text, n + 1);
  return true;
}

extern "C" void onFatalSignal(int sig, siginfo_t*, void*) {
  if (CrashReporter* reporter = holder.load()) {
    // The zeroed buffer starts as an empty string, which append() needs to find the end. A SIGSEGV
    // on Linux becomes "SIGSEGV (11)".
    char detail[48] = {};
    append(detail, sizeof detail, signalName(sig));
    char number[22];
    formatUnsigned(static_cast<unsigned>(sig), number);
    append(detail, sizeof detail, " (");
    append(detail, sizeof detail, number);
    append(detail, sizeof detail, ")");
    reporter->writeFatalReport("signal", detail);
  }
  // End the way the process would have without us: the earlier handler, or the default.
  sigaction(sig, &previousActions[sig], nullptr);
  // The signal is blocked while its handler runs, so this one stays pending and is delivered under
  // the restored action once the handler returns.
  raise(sig);
}

std::string describeCurrentException() {
  std::exception_ptr current = std::current_exception();
  if (!current) return "std::terminate called without an active exception";
  try {
    // Rethrowing is the way to get from an exception_ptr to the exception's type and message.
    std::rethrow_exception(current);
  } catch (const std::exception& e) {
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free below; on failure it is null
    // and the mangled name is used.
    char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    std::string text = std::string(status == 0 && name ? name : typeid(e).name()) + ": " + e.what();
    std::free(name);
    return text;
  } catch (...) {
    return "an exception that is not a std::exception";
  }
}

[[noreturn]] void onTerminate() {
  if (CrashReporter* reporter = holder.load()) {
    std::string text = describeCurrentException();
    reporter->writeFatalReport("exception", text.c_str());
  }
  std::abort();  // the abort handler sees that the report is written
}

}  // namespace

CrashReporter::CrashReporter(Engine& engine, fs::path dataDir)
    : engine_(engine), env_(ServicesEnvironment::of(engine)), worker_("crash-upload") {
  version_ = env_.appVersion();
  if (dataDir.empty()) return;
  folder_ = dataDir / "crashes";
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    engine_.log().error("Crash reporting: cannot create " + folder_.string() + ": " + ec.message());
    // An empty folder is the sign for "switched off" that the other methods test, so a failure
    // here disables handlers, reports and uploads together.
    folder_.clear();
    return;
  }
  folderText_ = folder_.string();
  engine_.log().setTap([this](LogLevel level, std::string_view text) {
    keepLine(level == LogLevel::Error     ? "error: "
             : level == LogLevel::Warning ? "warning: "
                                          : "",
             text);
  });
  if (auto found = pendingReports(); !found.empty())
    engine_.log().plain("Crash reporting: found " + std::to_string(found.size()) +
                        (found.size() == 1 ? " report" : " reports") + " from an earlier run in " +
                        folderText_);
}

CrashReporter::~CrashReporter() {
  onQuit();
}

CrashReporter& CrashReporter::install(Engine& engine, const fs::path& dataDir) {
  return engine.subsystemOrAdd<CrashReporter>(engine, dataDir);
}

CrashReporter& CrashReporter::of(Engine& engine) {
  return engine.subsystemOrAdd<CrashReporter>(engine, fs::path());
}

void CrashReporter::onQuit() {
  // Both the engine's quit and the destructor come through here, and the exchange lets the work
  // happen once. Setting the flag first also signals a running upload, whose request holds it as
  // its cancel flag, before the worker is stopped.
  if (quitting_.exchange(true)) return;
  uninstallHandlers();
  if (!folder_.empty()) engine_.log().setTap({});
  worker_.stop();
}

void CrashReporter::keepLine(std::string_view level, std::string_view text) {
  // Called under the log's lock, so lines arrive one at a time.
  unsigned slot = nextLine_.load(std::memory_order_relaxed) % kLogLines;
  char* line = lines_[slot];
  std::size_t n = std::min(level.size(), kLineBytes - 1);
  std::memcpy(line, level.data(), n);
  // The level and the text share 255 bytes, with one kept for the NUL: after "error: " there is
  // room for 248 bytes of text, and the rest is cut off.
  std::size_t rest = std::min(text.size(), kLineBytes - 1 - n);
  std::memcpy(line + n, text.data(), rest);
  line[n + rest] = '\0';
  // The counter moves only after the line is complete. This release pairs with the acquire in
  // writeFatalReport(), so a line that is counted there has its text in place.
  nextLine_.fetch_add(1, std::memory_order_release);
}

bool CrashReporter::installHandlers() {
  if (folder_.empty()) return false;
  CrashReporter* expected = nullptr;
  // Claims the process-wide place in one step. A second call on the holding reporter returns true
  // and must not go on, as it would save our own handlers as the previous ones.
  if (!holder.compare_exchange_strong(expected, this)) return expected == this;
  // The first backtrace loads the unwinder, which allocates: never first inside a handler.
  void* frames[4];
  backtrace(frames, 4);
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  // sigaltstack() works per thread, so this covers the thread that calls installHandlers().
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_sigaction = onFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int sig : kFatalSignals) sigaction(sig, &action, &previousActions[sig]);
  previousTerminate = std::set_terminate(onTerminate);
  holdsHandlers_ = true;
  return true;
}

void CrashReporter::uninstallHandlers() {
  if (!holdsHandlers_) return;
  for (int sig : kFatalSignals) sigaction(sig, &previousActions[sig], nullptr);
  std::set_terminate(previousTerminate);
  // Given up last: if another reporter could claim the place earlier, the restoring above would
  // overwrite the handlers it had just installed.
  holder.store(nullptr);
  holdsHandlers_ = false;
}

void CrashReporter::setReportUncaughtExceptionsAsFatal(bool on) {
  // The version is read again only while reporting is off, because a fatal handler reads this
  // string once reporting is on and must not meet it half changed.
  if (on && !reporting_) version_ = env_.appVersion();
  reporting_ = on;
  if (on) scheduleUpload(0.0);
}

void CrashReporter::writeFatalReport(const char* what, const char* detail) {
  // The exchange comes last, so a call made while reporting is off does not use up the single
  // report. After an uncaught exception, the SIGABRT from abort() is turned away here and leaves
  // the first report alone.
  if (!reporting_ || folderText_.empty() || written_.exchange(true)) return;
  // crashes/crash-<seconds>-<pid>.txt
  char path[4096] = {};
  char number[22];
  bool fits =
      append(path, sizeof path, folderText_.c_str()) && append(path, sizeof path, "/crash-");
  formatUnsigned(static_cast<unsigned long long>(time(nullptr)), number);
  fits = fits && append(path, sizeof path, number) && append(path, sizeof path, "-");
  formatUnsigned(static_cast<unsigned long long>(getpid()), number);
  fits = fits && append(path, sizeof path, number) && append(path, sizeof path, ".txt");
  if (!fits) return;
  // O_EXCL refuses a name that already exists, so an earlier report is not overwritten, and mode
  // 0600 limits the file to its owner.
  int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return;
  writeText(fd, "Coachline crash report\nkind: fatal\n");
  writeText(fd, what);
  writeText(fd, ": ");
  writeText(fd, detail);
  writeText(fd, "\nversion: ");
  writeText(fd, version_.c_str());
  writeText(fd, "\ntime: ");
  writeNumber(fd, static_cast<unsigned long long>(time(nullptr)));
  writeText(fd, "\n\nbacktrace:\n");
  void* frames[64];
  int depth = backtrace(frames, 64);
  backtrace_symbols_fd(frames, depth, fd);
  writeText(fd, "\nlog (the last lines):\n");
  unsigned next = nextLine_.load(std::memory_order_acquire);
  unsigned count = std::min<unsigned>(next, kLogLines);
  // Runs from the oldest kept line to the newest. After 53 lines, i goes from 3 to 52, reading
  // slots 3 to 49 and then 0 to 2; after 7 lines it reads slots 0 to 6.
  for (unsigned i = next - count; i != next; ++i) {
    const char* line = lines_[i % kLogLines];
    writeAll(fd, line, strnlen(line, kLineBytes));
    writeText(fd, "\n");
  }
  fsync(fd);
  ::close(fd);
}

void CrashReporter::recordException(std::string_view what) {
  if (!reporting_ || folder_.empty()) return;
  std::ostringstream report;
  report << "Coachline crash report\nkind: non-fatal\nerror: " << what << "\nversion: " << version_
         << "\ntime: " << std::time(nullptr) << "\n\nlog (the last lines):\n";
  // Ordinary code may allocate, so this takes the log's own lines instead of the clipped ring.
  // With 120 lines the loop starts at 70 and writes the last 50.
  auto lines = engine_.log().lines();
  for (std::size_t i = lines.size() > kLogLines ? lines.size() - kLogLines : 0; i < lines.size();
       ++i)
    report << (lines[i].level == LogLevel::Error ? "error: " : "") << lines[i].text << '\n';
  fs::path file =
      folder_ / ("nonfatal-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(getpid()) +
                 "-" + std::to_string(nextLine_.load()) + ".txt");
  std::ofstream out(file, std::ios::binary);
  out << report.str();
  if (!out) {
    engine_.log().error("Crash reporting: cannot write " + file.string());
    return;
  }
  out.close();
  scheduleUpload(0.0);
}

std::vector<fs::path> CrashReporter::pendingReports() const {
  std::vector<fs::path> out;
  if (folder_.empty()) return out;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".txt") out.push_back(it->path());
  // Directory order is unspecified. Sorted by path, "crash-" files come before "nonfatal-" ones,
  // so fatal reports are uploaded first.
  std::sort(out.begin(), out.end());
  return out;
}

void CrashReporter::scheduleUpload(double delaySeconds) {
  if (folder_.empty() || quitting_) return;
  // A new report goes at once; one retry at a time waits for its turn.
  bool retry = delaySeconds > 0.0;
  if (retry && retryQueued_.exchange(true)) return;
  worker_.postAfter(delaySeconds, [this, retry] {
    // Cleared before the upload starts, since a failing upload schedules the next retry itself and
    // would find the flag still set.
    if (retry) retryQueued_ = false;
    uploadPending();
  });
}

// Runs on the worker thread, which alone uses http_ and backoff_. Without an address, or with
// reporting off, the reports stay in the folder for a later call.
void CrashReporter::uploadPending() {
  const std::string url = env_.crashUploadUrl();
  if (url.empty() || !reporting_) return;
  bool failed = false;
  for (const fs::path& file : pendingReports()) {
    if (quitting_) return;
    std::error_code ec;
    const std::string name = file.filename().string();
    if (!fs::is_regular_file(file, ec)) {
      engine_.log().error("Crash reporting: skipped " + name + ": not a readable file");
      continue;
    }
    auto size = fs::file_size(file, ec);
    if (ec || size > kMaxReportBytes) {
      engine_.log().error("Crash reporting: skipped " + name + ": " +
                          (ec ? ec.message() : std::to_string(size) + " bytes, more than 1 MB"));
      continue;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream body;
    if (in) body << in.rdbuf();
    // Comparing with the size read earlier catches a file that was cut short or grew in between,
    // so that a partial report is not sent and then deleted.
    if (!in || body.str().size() != size) {
      engine_.log().error("Crash reporting: skipped " + name + ": cannot read it");
      continue;
    }
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.headers = {{"Content-Type", "text/plain; charset=utf-8"}, {"X-Crash-Report", name}};
    request.body = body.str();
    request.cancel = &quitting_;
    HttpResponse response = http_.perform(request);
    if (!response.success()) {
      engine_.log().error(
          "Crash reporting: upload of " + name + " to " + redactedUrl(url) + " failed (" +
          (response.answered() ? "the server answered " + std::to_string(response.status)
                               : response.error) +
          "); it stays for the next try");
      // The remaining files would go to the same address, so one failure ends the pass and they
      // wait for the retry.
      failed = true;
      break;
    }
    fs::remove(file, ec);
    engine_.log().plain("Crash reporting: uploaded " + name);
  }
  // A pass without a failed upload starts the delays over, even if files were skipped; leaving
  // early on quit changes nothing and schedules nothing.
  if (failed)
    scheduleUpload(backoff_.next());
  else
    backoff_.reset();
}

}  // namespace cl
