#pragma once

#include <string>

namespace cl {

// 32 hexadecimal digits from the system's random source: session, batch and report names.
std::string randomId();

}  // namespace cl
