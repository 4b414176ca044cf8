#pragma once

#include <functional>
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

// What the game asks of the device and the application around it: open an address with the
// system handler, keep the screen from sleeping, put text on the clipboard. Every request is
// logged and kept for tests and the console; the host fills in the hooks that carry a request
// out (on the desktop: the window's screen-saver switch and clipboard, the desktop's opener).
// The application's version, network reachability and the device's values come from the
// services environment, so that the console can change them while the game runs.
class ApplicationServices : public Subsystem {
 public:
  SubsystemSlot slot() const override { return SubsystemSlot::Services; }
  struct Hooks {
    std::function<bool(const std::string& url)> openUrl;  // false: the handler failed
    std::function<void(bool neverSleep)> screenSleep;
    std::function<void(const std::string& text)> clipboard;
  };

  explicit ApplicationServices(Engine& engine) : engine_(engine) {}

  // The engine's services, added (with no hooks) on first use.
  static ApplicationServices& of(Engine& engine);
  void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

  // An https address with a host and nothing that a system handler could misread.
  static bool isHttpsAddress(std::string_view address);
  // Opens an https address; anything else is refused with an error line naming `who` and
  // nothing is opened. True when the address was handed on.
  bool openUrl(std::string_view url, std::string_view who);
  const std::vector<std::string>& openedUrls() const { return opened_; }

  void setScreenNeverSleeps(bool neverSleep);
  bool screenNeverSleeps() const { return neverSleep_; }

  std::string version() const;
  NetworkReachability internetReachability() const;
  std::string deviceModel() const;
  int systemMemorySize() const;  // MB
  int screenDpi() const;

  void setClipboardText(std::string text);
  const std::string& clipboardText() const { return clipboard_; }

 private:
  Engine& engine_;
  Hooks hooks_;
  std::vector<std::string> opened_;
  bool neverSleep_ = false;
  std::string clipboard_;
};

// Starts the desktop's opener (xdg-open) on an address, without a shell; false when it could
// not be started.
bool openWithDesktopHandler(const std::string& url);

}  // namespace cl
