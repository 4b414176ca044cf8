#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/ref.h"

namespace cl {

class Behaviour;
struct MethodInfo;
struct TypeInfo;
class Log;

// Calls of a behaviour's own registered operations after scaled seconds, in a time-ordered heap:
// pending calls cost nothing per frame until they are due.
class DelayedCalls {
 public:
  // `owner` is the type that declares the operation (the target's own type or a base).
  void schedule(Behaviour& target, const MethodInfo& operation, const TypeInfo& owner, double at);
  void run(double now, Log& log);
  void cancel(const Behaviour& target, std::string_view operation = {});
  bool pending(const Behaviour& target, std::string_view operation) const;
  std::size_t count() const { return heap_.size(); }

 private:
  struct Entry {
    double at;
    std::uint64_t order;
    Ref<Behaviour> target;
    const Behaviour* raw;
    const MethodInfo* operation;
    const TypeInfo* owner;
    bool cancelled;
  };
  static bool later(const Entry& a, const Entry& b) {
    return a.at != b.at ? a.at > b.at : a.order > b.order;
  }
  std::vector<Entry> heap_;
  std::vector<Entry> due_;
  std::uint64_t order_ = 0;
};

}  // namespace cl
