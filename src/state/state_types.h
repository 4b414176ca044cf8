#pragma once

namespace cl {

class Engine;
class TypeRegistry;

// Registers the behaviours of the game-state folder.
void registerStateTypes(TypeRegistry& registry);
// Adds the state folder's subsystems (the singletons' shutdown guard).
void installStateSubsystems(Engine& engine);

}  // namespace cl
