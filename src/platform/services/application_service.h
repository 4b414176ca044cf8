#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/subsystem.h"

namespace cl {

class Engine;

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

// The application services of the phone as the game reaches them: its version and identifier,
// network reachability, device values, opening an address with the system handler and keeping
// the screen awake. Version, network and device come from the services environment, so the
// console can change them while the game runs; every address opened is kept for the console.
class ApplicationService : public Subsystem {
 public:
  SubsystemSlot slot() const override { return SubsystemSlot::Services; }
  // Hands an address to the desktop's handler (a browser); false when none took it.
  using SystemHandler = std::function<bool(const std::string& url)>;

  explicit ApplicationService(Engine& engine) : engine_(engine) {}

  // The engine's service; created on first use.
  static ApplicationService& of(Engine& engine);

  std::string version() const;
  // The build setting COACHLINE_APP_ID, and the store page formed from it.
  static std::string_view identifier();
  static std::string storePageUrl();
  NetworkReachability internetReachability() const;
  std::string deviceModel() const;
  int systemMemorySize() const;  // MB

  // Opens an https address with the system handler. Anything else is refused with an error
  // line: a handler could be made to run a program or read a file.
  bool openUrl(std::string_view url);
  std::vector<std::string> openedUrls() const;
  void setSystemHandler(SystemHandler handler) { handler_ = std::move(handler); }
  // Opens with xdg-open, without a shell; what windowed runs use.
  static bool openWithDesktop(const std::string& url);

  // Never let the screen sleep while true (driving without touching the screen).
  void keepScreenOn(bool on) { keepScreenOn_ = on; }
  bool screenKeptOn() const { return keepScreenOn_; }

 private:
  Engine& engine_;
  mutable std::mutex mutex_;
  std::vector<std::string> opened_;
  SystemHandler handler_;
  bool keepScreenOn_ = false;
};

// An https address with a host and nothing that a system handler could misread.
bool isHttpsAddress(std::string_view address);

}  // namespace cl
