/*
 * Declares the pad enums and their name conversions; the values start at 0 and run without gaps,
 * so they serve directly as array and bitset indexes.
 */
#pragma once

#include <optional>
#include <string_view>

namespace cl {

// Game-controller axes and buttons in the usual pad layout.
enum class ControllerAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
// Count must stay last, because it sizes the storage.
enum class ControllerButton {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight, Count
};

std::string_view controllerAxisName(ControllerAxis axis);
std::string_view controllerButtonName(ControllerButton button);
std::optional<ControllerAxis> controllerAxisFromName(std::string_view name);
std::optional<ControllerButton> controllerButtonFromName(std::string_view name);

}  // namespace cl
