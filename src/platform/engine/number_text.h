#pragma once

#include <string>
#include <string_view>

namespace cl {

// Numbers in text without the process locale (std::from_chars / std::to_chars). A parse takes
// the whole text (a leading '+' allowed) and refuses anything else, infinities included.
bool parseNumber(std::string_view text, int& out);
bool parseNumber(std::string_view text, float& out);
bool parseNumber(std::string_view text, double& out);
// Shortest text that reads back as the same number, never with a decimal comma.
std::string formatNumber(double value);
// The same for a float: 0.1f is "0.1", not the double nearest to it.
std::string floatText(float value);

}  // namespace cl
