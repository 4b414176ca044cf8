/*
 * Turns keyboard keys into their canonical names and turns typed names back into keys. The enum
 * value is the index into one name table, so both directions share the same list. A lookup by name
 * first folds the input to a plain form, then tries the canonical names, the aliases and the
 * prefixed digits in that order, and gives up with nullopt.
 */
#include "platform/input/key.h"

#include <array>
#include <cctype>
#include <string>

namespace cl {
namespace {

// The order must follow the enumerators of Key exactly: "Up" sits at index 37, after Unknown, 26
// letters and 10 digits. A missing entry would leave empty names at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames = {
    "Unknown", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q",
    "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Up", "Down", "Left", "Right", "Space", "Return", "Escape", "Tab", "Backspace", "Delete",
    "Insert", "Home", "End", "PageUp", "PageDown", "LeftShift", "RightShift", "LeftControl",
    "RightControl", "LeftAlt", "RightAlt", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9",
    "F10", "F11", "F12"};

struct Alias {
  std::string_view name;  // lower case, without blanks
  Key key;
};
// Compared directly with folded input, so an entry with a capital or a separator could not match.
constexpr Alias kAliases[] = {
    {"uparrow", Key::Up},         {"downarrow", Key::Down},       {"leftarrow", Key::Left},
    {"rightarrow", Key::Right},   {"enter", Key::Return},         {"esc", Key::Escape},
    {"leftctrl", Key::LeftControl}, {"rightctrl", Key::RightControl}, {"lshift", Key::LeftShift},
    {"rshift", Key::RightShift},  {"del", Key::Delete},           {"pgup", Key::PageUp},
    {"pgdown", Key::PageDown},    {"back", Key::Backspace},
};

// Lower case with blanks, '-' and '_' dropped, so "Up Arrow", "up_arrow" and "UpArrow" agree.
std::string fold(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == ' ' || c == '-' || c == '_') continue;
    // tolower is undefined for negative values, hence the cast through unsigned char.
    out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return out;
}

}  // namespace

std::string_view keyName(Key key) {
  auto i = static_cast<std::size_t>(key);
  // Values outside the table, Key::Count among them, read as "Unknown".
  return i < kNames.size() ? kNames[i] : kNames[0];
}

// For "Alpha 1" the folded form is "alpha1", six characters with a digit last, which gives Num0 +
// 1.
std::optional<Key> keyFromName(std::string_view name) {
  std::string f = fold(name);
  if (f.empty() || f == "unknown") return std::nullopt;
  // Starts at 1 because index 0 is Unknown, which is reported as no key.
  for (std::size_t i = 1; i < kNames.size(); ++i)
    if (fold(kNames[i]) == f) return static_cast<Key>(i);
  for (const Alias& a : kAliases)
    if (a.name == f) return a.key;
  // "Alpha1" and "Keypad1" name the digit keys.
  for (std::string_view prefix : {std::string_view("alpha"), std::string_view("keypad")})
    if (f.size() == prefix.size() + 1 && f.starts_with(prefix) && std::isdigit(static_cast<unsigned char>(f.back())))
      return static_cast<Key>(static_cast<int>(Key::Num0) + (f.back() - '0'));
  return std::nullopt;
}

}  // namespace cl
