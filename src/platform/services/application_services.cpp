/*
 * Carries the game's requests to the host through optional hooks and answers questions about the
 * device from ServicesEnvironment. Each request is first stored in a member (the opened addresses,
 * the sleep flag, the clipboard text) and then passed to its hook, so the getters work without
 * hooks. openUrl() lets an address reach its hook only after isHttpsAddress() accepts it.
 * openWithDesktopHandler() fits the openUrl hook and starts a separate process.
 */
#include "platform/services/application_services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/services/services_environment.h"

extern char** environ;

namespace cl {

ApplicationServices& ApplicationServices::of(Engine& engine) {
  if (auto* s = engine.subsystem<ApplicationServices>()) return *s;
  return engine.addSubsystem(std::make_unique<ApplicationServices>(engine));
}

bool ApplicationServices::isHttpsAddress(std::string_view address) {
  constexpr std::string_view scheme = "https://";
  if (address.size() <= scheme.size() || address.substr(0, scheme.size()) != scheme) return false;
  // Covers the whole address, path and query included: a space, control character, quote,
  // backslash or angle bracket anywhere refuses it.
  for (char c : address) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f || c == '"' || c == '\\' || c == '<' || c == '>') return false;
  }
  std::string_view rest = address.substr(scheme.size());
  std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  if (host.empty() || host.find('@') != std::string_view::npos) return false;
  return host.front() != '.' && host.front() != ':';
}

bool ApplicationServices::openUrl(std::string_view url, std::string_view who) {
  if (!isHttpsAddress(url)) {
    engine_.log().error(std::string(who) + ": the address \"" + std::string(url) +
                        "\" is not an https address; not opened");
    return false;
  }
  // Recorded before the hook runs, so an address that the system fails to open is listed too.
  // Refused addresses never get here.
  opened_.emplace_back(url);
  engine_.log().plain("Open address: " + opened_.back());
  // With no hook set the request still counts as handed on and the result is true.
  if (hooks_.openUrl && !hooks_.openUrl(opened_.back())) {
    engine_.log().error(std::string(who) + ": the system could not open \"" + opened_.back() +
                        "\"");
    return false;
  }
  return true;
}

void ApplicationServices::setScreenNeverSleeps(bool neverSleep) {
  neverSleep_ = neverSleep;
  if (hooks_.screenSleep) hooks_.screenSleep(neverSleep);
}

std::string ApplicationServices::version() const {
  return ServicesEnvironment::of(engine_).appVersion();
}

NetworkReachability ApplicationServices::internetReachability() const {
  return ServicesEnvironment::of(engine_).network()
             ? NetworkReachability::ReachableViaLocalAreaNetwork
             : NetworkReachability::NotReachable;
}

std::string ApplicationServices::deviceModel() const {
  return ServicesEnvironment::of(engine_).device().model;
}

int ApplicationServices::systemMemorySize() const {
  return ServicesEnvironment::of(engine_).device().memoryMB;
}

int ApplicationServices::screenDpi() const {
  return ServicesEnvironment::of(engine_).device().dpi;
}

// The hook receives the stored copy, because `text` has been moved from by then.
void ApplicationServices::setClipboardText(std::string text) {
  clipboard_ = std::move(text);
  if (hooks_.clipboard) hooks_.clipboard(clipboard_);
}

bool openWithDesktopHandler(const std::string& url) {
  // An argument vector, never a shell line: the address cannot become a command.
  std::string program = "xdg-open";
  // The array ends with a null pointer, as posix_spawnp requires. Its signature wants char*
  // although it does not change the strings, hence the const_cast.
  std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // Nonzero means that the process could not be started. What xdg-open does afterwards, including
  // its exit status, does not reach the caller.
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    return false;
  // The opener may wait for the browser; reap it off the frame thread so that no zombie stays.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace cl
