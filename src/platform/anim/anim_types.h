#pragma once

namespace cl {

class Engine;
class TypeRegistry;

// Registers Animator with the type registry.
void registerAnimTypes(TypeRegistry& registry);
// Adds the animation subsystem and the loader of assets/animations/<name>.json controllers.
void installAnimation(Engine& engine);

}  // namespace cl
