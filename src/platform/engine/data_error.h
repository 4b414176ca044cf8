#pragma once

#include <string>
#include <string_view>

namespace cl {

class Component;

// Bad data met after loading (a collider's mesh, a vehicle's wheels), named the way the scene
// loader names it: "Scene.json: /Object/Path: Component.field: message", without ".field" when
// the fault is not in one field. The game goes on; the line goes to the error log.
std::string dataErrorText(const Component& component, std::string_view field,
                          std::string_view message);
void logDataError(const Component& component, std::string_view field, std::string_view message);

}  // namespace cl
