#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cl {

class Engine;
class TypeRegistry;

// Registers the UI component types: RectTransform, Canvas, CanvasGroup, RectMask, Graphic, Image,
// Text, Selectable, Button, Toggle, Slider, ScrollRect, SceneLoadBar.
void registerUiTypes(TypeRegistry& registry);
// Adds the UiSystem subsystem and the sprite loader with the generated sprites. Its slot comes
// after the input's, so that touches reach the UI in the frame they happen.
void installUi(Engine& engine);

// Presses the button (or toggle) at `path` through the event system, at the centre of its rect.
// False with `error` = "no object at PATH", "not a button", "hidden", "not interactable" or
// "covered by PATH" (the path of the graphic on top at that point).
bool clickPath(Engine& engine, std::string_view path, std::string& error);
// The text of the Text at `path`, or of the first active Text below it; none if there is none.
std::optional<std::string> textOf(Engine& engine, std::string_view path);

}  // namespace cl
