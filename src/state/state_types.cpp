#include "state/state_types.h"

#include "platform/engine/engine.h"
#include "state/game_manager.h"
#include "state/music_controll.h"
#include "state/singleton_quit_guard.h"
#include "state/sound_manager.h"

namespace cl {

void registerStateTypes(TypeRegistry& registry) {
  registry.add<GameManager>("GameManager");
  registry.add<SoundManager>("SoundManager");
  registry.add<MusicControll>("MusicControll");
}

void installStateSubsystems(Engine& engine) {
  SingletonQuitGuard::install(engine);
}

}  // namespace cl
