#pragma once

#include "platform/engine/scene_helpers.h"

namespace cl::play {

using cl::childOf;
using cl::entry;
using cl::show;

// n mod 2 without the negative result of the built-in operator.
inline int parity(int n) {
  return ((n % 2) + 2) % 2;
}

}  // namespace cl::play
