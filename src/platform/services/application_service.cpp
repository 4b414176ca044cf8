/*
 * Answers the game's questions about the application and device, and opens https addresses. The
 * values are read from ServicesEnvironment on each call and not cached here. openUrl() filters an
 * address through isHttpsAddress(), records and logs it, then passes it to handler_ if one is set;
 * openWithDesktop() has the signature of such a handler. mutex_ guards the list of opened
 * addresses only.
 */
#include "platform/services/application_service.h"

#include <spawn.h>
#include <sys/wait.h>

#include <memory>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/services/services_environment.h"

extern char** environ;

#ifndef COACHLINE_APP_ID
#define COACHLINE_APP_ID "com.coachline.bus"
#endif
#ifndef COACHLINE_STORE_PAGE_URL
// The address is joined from adjacent string literals, so COACHLINE_APP_ID has to be defined as a
// quoted literal.
#define COACHLINE_STORE_PAGE_URL "https://play.google.com/store/apps/details?id=" COACHLINE_APP_ID
#endif

namespace cl {

ApplicationService& ApplicationService::of(Engine& engine) {
  return engine.subsystemOrAdd<ApplicationService>(engine);
}

std::string ApplicationService::version() const {
  return ServicesEnvironment::of(engine_).appVersion();
}

std::string_view ApplicationService::identifier() {
  return COACHLINE_APP_ID;
}

std::string ApplicationService::storePageUrl() {
  return COACHLINE_STORE_PAGE_URL;
}

NetworkReachability ApplicationService::internetReachability() const {
  return ServicesEnvironment::of(engine_).network()
             ? NetworkReachability::ReachableViaLocalAreaNetwork
             : NetworkReachability::NotReachable;
}

std::string ApplicationService::deviceModel() const {
  return ServicesEnvironment::of(engine_).device().model;
}

int ApplicationService::systemMemorySize() const {
  return ServicesEnvironment::of(engine_).device().memoryMB;
}

bool ApplicationService::openUrl(std::string_view url) {
  if (!isHttpsAddress(url)) {
    engine_.log().error("Open address: \"" + std::string(url) +
                        "\" is not an https address; not opened");
    return false;
  }
  {
    // The lock ends with this block, before the handler runs, so a handler may call openedUrls()
    // without deadlocking.
    std::lock_guard lock(mutex_);
    opened_.emplace_back(url);
  }
  engine_.log().plain("Open address: " + std::string(url));
  if (handler_ && !handler_(std::string(url)))
    engine_.log().error("Open address: the system has no handler for " + std::string(url));
  return true;
}

std::vector<std::string> ApplicationService::openedUrls() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

bool ApplicationService::openWithDesktop(const std::string& url) {
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // Reaped aside, so that a slow browser start holds nothing up.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

bool isHttpsAddress(std::string_view address) {
  constexpr std::string_view scheme = "https://";
  if (address.size() <= scheme.size() || address.substr(0, scheme.size()) != scheme) return false;
  for (char c : address) {
    // Where char is signed, bytes from 0x80 up would be negative and count as control characters;
    // the cast lets UTF-8 bytes pass.
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f || c == '"' || c == '\\' || c == '<' || c == '>') return false;
  }
  std::string_view rest = address.substr(scheme.size());
  std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  if (host.empty() || host.find('@') != std::string_view::npos) return false;
  return host.front() != '.' && host.front() != ':';
}

}  // namespace cl
