#pragma once

#include <cstddef>
#include <random>

namespace cl {

// Picks which promoted game a cross-promotion picture shows: any of `count`, repeats allowed.
class RandomPromotion {
 public:
  int next(std::size_t count) {
    if (count == 0) return 0;
    return std::uniform_int_distribution<int>(0, static_cast<int>(count) - 1)(engine_);
  }

 private:
  std::minstd_rand engine_{std::random_device{}()};
};

}  // namespace cl
