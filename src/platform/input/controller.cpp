/*
 * Maps controller axes and buttons to their text names and back through two tables in which an
 * entry's position equals the enum value. Going to a name is a bounds-checked index, and coming
 * back is an exact, case-sensitive scan.
 */
#include "platform/input/controller.h"

#include <array>

namespace cl {
namespace {
// Entries must stay in the order of ControllerAxis, since the index is cast straight to and from
// the enum.
constexpr std::array<std::string_view, static_cast<std::size_t>(ControllerAxis::Count)> kAxes = {
    "LeftX", "LeftY", "RightX", "RightY", "TriggerLeft", "TriggerRight"};
constexpr std::array<std::string_view, static_cast<std::size_t>(ControllerButton::Count)> kButtons = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder",
    "RightShoulder", "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
}  // namespace

// Count, or a value outside the enum, gives an empty view.
std::string_view controllerAxisName(ControllerAxis axis) {
  auto i = static_cast<std::size_t>(axis);
  return i < kAxes.size() ? kAxes[i] : std::string_view();
}
std::string_view controllerButtonName(ControllerButton button) {
  auto i = static_cast<std::size_t>(button);
  return i < kButtons.size() ? kButtons[i] : std::string_view();
}
std::optional<ControllerAxis> controllerAxisFromName(std::string_view name) {
  for (std::size_t i = 0; i < kAxes.size(); ++i)
    if (kAxes[i] == name) return static_cast<ControllerAxis>(i);
  return std::nullopt;
}
std::optional<ControllerButton> controllerButtonFromName(std::string_view name) {
  for (std::size_t i = 0; i < kButtons.size(); ++i)
    if (kButtons[i] == name) return static_cast<ControllerButton>(i);
  return std::nullopt;
}

}  // namespace cl
