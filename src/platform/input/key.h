#pragma once

#include <optional>
#include <string_view>

namespace cl {

// Keyboard keys the game and the console can name.
enum class Key {
  Unknown,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Up, Down, Left, Right,
  Space, Return, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

// The canonical name: "A".."Z", "0".."9", "Up", "Down", "Left", "Right", "Space", "Return",
// "Escape", "Tab", "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
// "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "F1".."F12".
std::string_view keyName(Key key);
// Canonical names in any letter case, plus the usual aliases: "UpArrow", "up arrow", "Alpha1",
// "Enter", "Esc", "left shift", "LeftCtrl"... None when the name means no key.
std::optional<Key> keyFromName(std::string_view name);

}  // namespace cl
