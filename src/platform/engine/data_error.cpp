/*
 * Builds one line of text from a component's scene, object path, type and field, and sends it to
 * the engine's error log. The component must already be attached to an object, through which path
 * and engine are reached.
 */
#include "platform/engine/data_error.h"

#include "platform/engine/engine.h"

namespace cl {

std::string dataErrorText(const Component& component, std::string_view field,
                          std::string_view message) {
  const std::string& scene = component.engine().sceneName();
  std::string text = scene.empty() ? std::string("(no scene)") : scene + ".json";
  text += ": " + component.object().path() + ": " + component.typeName();
  if (!field.empty()) text.append(".").append(field);
  text.append(": ").append(message);
  return text;
}

void logDataError(const Component& component, std::string_view field, std::string_view message) {
  component.engine().log().error(dataErrorText(component, field, message));
}

}  // namespace cl
