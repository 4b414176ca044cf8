#pragma once

namespace cl {

class Engine;
class TypeRegistry;

// The services' behaviours and the advertisement widgets of the panels (each once).
void registerServiceTypes(TypeRegistry& registry);
// The shared data assets the services read: the event assets (assets/events/) and the remote
// switches (assets/remote/).
void installServiceAssets(Engine& engine);
// The gate through which the play scene and the menus reach the run's ads controller.
void installAdvertisements(Engine& engine);

}  // namespace cl
