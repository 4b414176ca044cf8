#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/subsystem.h"

namespace cl {

class Engine;

// Requests to the device that the play scene makes (keep the screen on, open an address with
// the system handler). They are kept here, readable by tests and the console, and logged.
class SystemRequests : public Subsystem {
 public:
  static SystemRequests& of(Engine& engine);

  bool keepScreenOn = false;
  std::vector<std::string> openedUrls;
};

void requestKeepScreenOn(Engine& engine, bool on);
void requestOpenUrl(Engine& engine, std::string_view url);

}  // namespace cl
