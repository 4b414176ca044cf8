#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace cl {

// A running 64-bit digest of plain values (numbers, vectors, pointers, flags), for telling
// cheaply whether what something was made from has changed since. Not for security.
class Digest {
 public:
  template <class T>
  void add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    std::size_t n = sizeof(T);
    for (; n >= 8; n -= 8, bytes += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes, 8);
      mix(word);
    }
    if (n) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes, n);
      mix(word ^ (static_cast<std::uint64_t>(n) << 56));
    }
  }
  void add(std::string_view text) {
    add(text.size());
    for (std::size_t i = 0; i < text.size(); i += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, text.data() + i, std::min<std::size_t>(8, text.size() - i));
      mix(word);
    }
  }
  std::uint64_t value() const { return h_; }

 private:
  void mix(std::uint64_t word) {
    h_ ^= word + 0x9e3779b97f4a7c15ull + (h_ << 6) + (h_ >> 2);
    h_ *= 0xff51afd7ed558ccdull;
  }
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace cl
