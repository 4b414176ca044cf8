#include "platform/engine/number_text.h"

#include <charconv>

namespace cl {

std::string floatText(float value) {
  char buf[32];
  auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  return std::string(buf, end);
}

}  // namespace cl
