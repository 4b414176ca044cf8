/*
 * Wraps the JSON library so that bad input comes back as an error text, not an exception.
 * parseJsonText scans the nesting depth first and parses only what is within the limit.
 * describeJson gives short forms of values for messages.
 */
#include "platform/engine/json_text.h"

#include <algorithm>

namespace cl {
namespace {

constexpr std::size_t kShownTextLength = 40;

int lineOf(std::string_view text, std::size_t byte) {
  byte = std::min(byte, text.size());
  return 1 +
         static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(byte), '\n'));
}

}  // namespace

int jsonNestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the escaped character, so that \" does not end the string and brackets inside
      // strings stay uncounted.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      deepest = std::max(deepest, ++depth);
    } else if (c == '}' || c == ']') {
      // May fall below zero on surplus closing brackets, but the parser rejects such a text at
      // that bracket.
      --depth;
    }
  }
  return deepest;
}

std::optional<Json> parseJsonText(std::string_view text, const std::string& file,
                                  std::string& error) {
  if (jsonNestingDepth(text) > kMaxJsonNesting) {
    error = file + ": nested deeper than " + std::to_string(kMaxJsonNesting) + " levels";
    return std::nullopt;
  }
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    // Only parse errors carry a byte offset, so they are caught first to report a line.
    error = file + ":" + std::to_string(lineOf(text, e.byte)) + ": " + e.what();
  } catch (const std::exception& e) {
    error = file + ": " + e.what();
  }
  return std::nullopt;
}

std::string describeJson(const Json& value) {
  if (value.is_array()) return "a list";
  if (value.is_object()) return "an object";
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    // The cut counts bytes and can split a UTF-8 character; the replace handler then substitutes
    // it where dump would otherwise throw.
    Json shown =
        text.size() <= kShownTextLength ? value : Json(text.substr(0, kShownTextLength) + "...");
    return shown.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  return value.dump();
}

}  // namespace cl
