#pragma once

#include <string>

namespace cl {

// The shortest text that reads back as `value`, with a point whatever the process locale.
std::string floatText(float value);

}  // namespace cl
