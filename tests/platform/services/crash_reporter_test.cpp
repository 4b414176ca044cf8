/*
 * Lets a child process crash on purpose and then reads, from this process, the report files it
 * left in the data folder's "crashes" directory. The first test follows one report to its end: a
 * newly installed CrashReporter finds it, and turning reporting on sends it to the fixture's
 * server. The others check the text of an uncaught exception, the silence while reporting is off,
 * and files that cannot be sent. Uploads finish in their own time, so the tests wait on a
 * condition before they compare.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <csignal>
#include <fstream>
#include <sstream>

#include "platform/services/crash_reporter.h"
#include "support/services_fixture.h"

namespace cl {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty text, which then fails the caller's searches instead
// of throwing.
std::string readFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class CrashReporterTest : public test::ServicesTest {
 protected:
  // Runs the child in `mode` on the data folder; the signal that ended it.
  int crashChild(const std::string& mode) {
    // Sanitizer runtimes can catch SIGSEGV themselves and end the process with an exit code, which
    // WIFSIGNALED would not count as a death by signal.
    test::ChildProcess child({SERVICES_CHILD, mode, data.string()},
                             {test::withoutSanitizerSignalHandlers()});
    EXPECT_TRUE(child.started());
    int status = child.wait();
    EXPECT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
    // 0 is no signal's number, so a child that exited normally cannot match the signal a test
    // expects.
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  std::vector<fs::path> reports() {
    std::vector<fs::path> out;
    std::error_code ec;
    // With an error_code a missing "crashes" folder gives an empty loop rather than an exception,
    // so it counts as no reports. The order of the entries is unspecified.
    for (const auto& e : fs::directory_iterator(data / "crashes", ec)) out.push_back(e.path());
    return out;
  }
};

TEST_F(CrashReporterTest, ACrashLeavesAReportThatTheNextStartUploads) {
  EXPECT_EQ(crashChild("crash"), SIGSEGV);  // the process still ends by its signal
  auto written = reports();
  ASSERT_EQ(written.size(), 1u);
  std::string report = readFile(written[0]);
  EXPECT_NE(report.find("kind: fatal\nsignal: SIGSEGV (11)\n"), std::string::npos) << report;
  EXPECT_NE(report.find("version: 9.9\n"), std::string::npos);
  EXPECT_NE(report.find("backtrace:\n"), std::string::npos);
  EXPECT_NE(report.find("services_child"), std::string::npos);  // frames name the program
  EXPECT_NE(report.find("line 59\n"), std::string::npos);       // the last 50 log lines...
  EXPECT_NE(report.find("line 10\n"), std::string::npos);
  EXPECT_EQ(report.find("line 9\n"), std::string::npos);  // ...and no more

  setEnv("crash.uploadUrl", server.url("/crash"));
  CrashReporter& next = CrashReporter::install(engine(), data);
  EXPECT_TRUE(logged("Crash reporting: found 1 report from an earlier run"));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(server.reports().empty());  // collection is off until the game turns it on
  next.setReportUncaughtExceptionsAsFatal(true);
  ASSERT_TRUE(waitFor([&] { return next.pendingReports().empty(); }));
  ASSERT_EQ(server.reports().size(), 1u);
  EXPECT_EQ(server.reports()[0].name, written[0].filename().string());
  EXPECT_EQ(server.reports()[0].body, report);
}

TEST_F(CrashReporterTest, AnUncaughtExceptionIsReportedOnceWithItsText) {
  EXPECT_EQ(crashChild("throw"), SIGABRT);
  auto written = reports();
  ASSERT_EQ(written.size(), 1u);  // the abort that follows adds no second report
  std::string report = readFile(written[0]);
  EXPECT_NE(report.find("exception: std::runtime_error: the wheels came off\n"), std::string::npos)
      << report;
}

TEST_F(CrashReporterTest, NothingIsWrittenWhileReportingIsOff) {
  EXPECT_EQ(crashChild("quiet-crash"), SIGSEGV);
  EXPECT_TRUE(reports().empty());
}

TEST_F(CrashReporterTest, UnreadableOrHugeReportsAreSkippedAndFailedUploadsKept) {
  fs::create_directories(data / "crashes");
  // Three kinds of file: a small one that can be sent, one a single byte over the limit, and a
  // link whose target does not exist.
  std::ofstream(data / "crashes" / "crash-1-1.txt") << "Coachline crash report\n";
  std::ofstream(data / "crashes" / "huge.txt")
      << std::string(CrashReporter::kMaxReportBytes + 1, 'x');
  fs::create_symlink(data / "nowhere", data / "crashes" / "broken.txt");
  setEnv("crash.uploadUrl", server.url("/crash"));
  // One refusal with status 500 is enough to fail the first pass; the next request is answered
  // normally.
  server.failNext("/crash", 1, 500);
  CrashReporter& reporter = CrashReporter::install(engine(), data);
  reporter.setReportUncaughtExceptionsAsFatal(true);
  ASSERT_TRUE(waitFor([&] { return server.requests("/crash") == 1; }));
  ASSERT_TRUE(waitFor([&] { return errorsContaining("it stays for the next try") == 1; }));
  EXPECT_TRUE(fs::exists(data / "crashes" / "crash-1-1.txt"));

  reporter.recordException("a texture could not be decoded");  // uploads again at once
  // The two are the kept crash-1-1.txt and the new non-fatal report.
  ASSERT_TRUE(waitFor([&] { return server.reports().size() == 2; }));
  // Both passes meet broken.txt, which sorts before crash-1-1.txt, so it is skipped twice.
  // huge.txt sorts after it and is met by the second pass alone.
  EXPECT_EQ(errorsContaining("skipped broken.txt"), 2);
  // The failed pass stopped at the report it could not send, before reaching this one.
  EXPECT_EQ(errorsContaining("skipped huge.txt: 1048577 bytes, more than 1 MB"), 1);
  EXPECT_TRUE(fs::exists(data / "crashes" / "huge.txt"));  // kept, never lost
  EXPECT_FALSE(fs::exists(data / "crashes" / "crash-1-1.txt"));
  bool nonFatal = false;
  // Searches both bodies, so the test does not depend on the order in which they were sent.
  for (const auto& r : server.reports())
    nonFatal = nonFatal || r.body.find("kind: non-fatal\nerror: a texture could not be decoded") !=
                               std::string::npos;
  EXPECT_TRUE(nonFatal);
}

}  // namespace
}  // namespace cl
