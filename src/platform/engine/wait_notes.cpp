/*
 * Keeps a list of texts, each tied to a behaviour by a reference that reads as null once its owner
 * is gone.
 */
#include "platform/engine/wait_notes.h"

#include <algorithm>

#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"

namespace cl {

WaitNotes& WaitNotes::of(Engine& engine) {
  return engine.subsystemOrAdd<WaitNotes>();
}

// Clearing first leaves one note per owner and moves a renewed note to the end.
void WaitNotes::set(Behaviour& owner, std::string what) {
  clear(owner);
  notes_.emplace_back(Ref<Behaviour>(&owner), std::move(what));
}

void WaitNotes::clear(Behaviour& owner) {
  // Also drops notes whose owners are gone, so the list is pruned on each set or clear.
  std::erase_if(notes_, [&](const auto& n) { return !n.first.get() || n.first.get() == &owner; });
}

std::vector<std::string> WaitNotes::notes() const {
  std::vector<std::string> out;
  for (const auto& [owner, what] : notes_)
    if (owner.get()) out.push_back(what);
  return out;
}

}  // namespace cl
