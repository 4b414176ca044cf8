/*
 * Keeps the process-wide list of reset functions in a function-local static, so that values built
 * during static initialisation of other files can register in any order.
 */
#include "platform/engine/class_values.h"

#include <mutex>
#include <vector>

namespace cl {
namespace {
struct Resets {
  std::mutex mutex;
  std::vector<std::function<void()>> list;
};
Resets& resets() {
  static Resets r;
  return r;
}
}  // namespace

void ClassValues::add(std::function<void()> reset) {
  auto& r = resets();
  std::lock_guard lock(r.mutex);
  r.list.push_back(std::move(reset));
}

void ClassValues::resetAll() {
  auto& r = resets();
  // Held while the resets run, so a reset must not call add.
  std::lock_guard lock(r.mutex);
  for (auto& reset : r.list) reset();
}

}  // namespace cl
