#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/services_environment.h"
#include "support/engine_fixture.h"
#include "support/test_http_server.h"

namespace cl::test {

// An engine with a temporary data folder and a local server for the service clients.
class ServicesTest : public EngineTest {
 protected:
  ServicesTest();
  ~ServicesTest() override;

  ServicesEnvironment& env() { return ServicesEnvironment::of(engine()); }
  void setEnv(const std::string& path, const nlohmann::json& value);
  // A fresh program run on the same data folder (the service clients start again).
  void restart();
  // Runs frames that move no time, waiting real time for the clients' workers, until `done`
  // holds or `seconds` have passed; returns `done()`.
  bool waitFor(const std::function<bool()>& done, double seconds = 5.0);
  // Until every service task asked for has been answered and continued.
  bool settle(double seconds = 5.0);
  int errorsContaining(std::string_view text) const;

  std::filesystem::path data;
  TestHttpServer server;
};

// A temporary folder, removed with everything in it.
std::filesystem::path makeTempDir(const std::string& prefix);

// The environment entry that leaves a child's fatal signals to its own handlers: a sanitizer's
// would otherwise catch them first and end the child its own way.
std::string withoutSanitizerSignalHandlers();

// A program run as a child process, its standard input and output through pipes.
class ChildProcess {
 public:
  // `environment` entries ("NAME=value") are added to this process's, replacing a name it has.
  explicit ChildProcess(const std::vector<std::string>& argv,
                        const std::vector<std::string>& environment = {});
  ~ChildProcess();  // kills it if it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // The next line of its output, waiting up to `seconds`; none at the end or on time-out.
  std::optional<std::string> readLine(double seconds);
  void writeLine(const std::string& line);
  void kill(int signal);
  // Waits for the end; the wait status.
  int wait();

 private:
  int pid_ = -1;
  int out_ = -1;
  int in_ = -1;
  std::string buffer_;
  bool reaped_ = false;
  int status_ = 0;
};

}  // namespace cl::test
