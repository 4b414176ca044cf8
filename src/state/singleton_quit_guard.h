#pragma once

#include <vector>

#include "platform/engine/class_values.h"
#include "platform/engine/subsystem.h"

namespace cl {

class Engine;

// Raises every Singleton's quitting flag when the application shuts down, so that an access
// during teardown gets none instead of a fresh holder that nothing would ever destroy.
class SingletonQuitGuard : public Subsystem {
 public:
  static SingletonQuitGuard& install(Engine& engine);

  // Remembers a Singleton type's flag; raises it at once when the shutdown has begun.
  static void watch(Engine& engine, ClassValue<bool>& quitting);

  bool raised() const { return raised_; }
  void onQuit() override;

 private:
  std::vector<ClassValue<bool>*> flags_;
  bool raised_ = false;
};

}  // namespace cl
