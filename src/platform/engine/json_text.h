#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/json.h"

namespace cl {

// Every JSON text the game reads (scene, prefab and asset files, console values) is nested at
// most this deep. Deeper texts are refused before anything is built, so that no recursive walk
// over a document (building objects, reading fields, printing) can run out of stack.
inline constexpr int kMaxJsonNesting = 64;

// Depth of the deepest nesting of lists and objects in `text`, counted without parsing it.
int jsonNestingDepth(std::string_view text);

// Parses `text`, read from `file` (a name for messages). None, with `error` as
// "FILE:LINE: why" or "FILE: nested deeper than 64 levels", when it is not JSON or too deep.
std::optional<Json> parseJsonText(std::string_view text, const std::string& file,
                                  std::string& error);

// A value as an error message may show it: numbers, booleans and null as JSON, text quoted and
// cut after a few dozen characters, lists and objects by their kind only.
std::string describeJson(const Json& value);

}  // namespace cl
