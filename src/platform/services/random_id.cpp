#include "platform/services/random_id.h"

#include <mutex>
#include <random>

namespace cl {

std::string randomId() {
  // Every digit straight from the system's source: a batch id repeated across runs would make
  // a collector drop a batch it never saw.
  static std::mutex mutex;
  static std::random_device source;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string id(32, '0');
  std::lock_guard lock(mutex);
  for (int word = 0; word < 4; ++word) {
    auto bits = static_cast<std::uint32_t>(source());
    for (int i = 0; i < 8; ++i) id[word * 8 + i] = kDigits[(bits >> (i * 4)) & 0xf];
  }
  return id;
}

}  // namespace cl
