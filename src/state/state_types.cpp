/*
 * Connects the state folder to the engine: one function registers its four behaviour types under
 * string names, the other installs the quit guard on the given engine.
 */
#include "state/state_types.h"

#include "platform/engine/engine.h"
#include "state/game_manager.h"
#include "state/graphics_quality.h"
#include "state/music_controll.h"
#include "state/singleton_quit_guard.h"
#include "state/sound_manager.h"

namespace cl {

void registerStateTypes(TypeRegistry& registry) {
  registry.add<GameManager>("GameManager");
  registry.add<SoundManager>("SoundManager");
  registry.add<MusicControll>("MusicControll");
  registry.add<GraphicsQuality>("GraphicsQuality");
}

void installStateSubsystems(Engine& engine) {
  SingletonQuitGuard::install(engine);
}

}  // namespace cl
