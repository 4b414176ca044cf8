#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/subsystem.h"

namespace cl {

class Behaviour;
class Engine;

// What behaviours are waiting on while they hold the game back (a warm-up that may never end):
// tools that wait for the game, like the console's wait-scene, say it when they give up. A note
// goes with its behaviour.
class WaitNotes : public Subsystem {
 public:
  static WaitNotes& of(Engine& engine);

  void set(Behaviour& owner, std::string what);
  void clear(Behaviour& owner);
  // The notes of live owners, oldest first.
  std::vector<std::string> notes() const;

 private:
  std::vector<std::pair<Ref<Behaviour>, std::string>> notes_;
};

}  // namespace cl
