// Services files as --services FILE gives them: checked, then read by the service clients.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/services/services_environment.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cl::ServicesParse parse = cl::parseServicesEnvironment(
      std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", "/nonexistent");
  // Text the parser rejects ends here; the readers below see accepted environments only.
  if (!parse.ok()) return 0;
  // Passed without a move, since parse.environment is read again for the set() below.
  cl::ServicesEnvironment env(parse.environment);
  env.network();
  env.dependencyCheckPasses();
  env.device();
  env.appVersion();
  env.remoteConfigUrl();
  env.remoteConfigPollSeconds();
  env.collectorUrl();
  env.analyticsRetrySeconds();
  env.crashUploadUrl();
  std::string error;
  // Writes the file's own remoteConfig section back through the setter, or an empty object when
  // the file has none.
  env.set("remoteConfig", parse.environment.value("remoteConfig", cl::Json::object()), error);
  return 0;
}
