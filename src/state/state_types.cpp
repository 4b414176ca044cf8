#include "state/state_types.h"

#include "platform/engine/engine.h"
#include "state/game_manager.h"
#include "state/music_controll.h"
#include "state/singleton_quit_guard.h"
#include "state/sound_manager.h"

namespace cl {

void registerStateTypes(TypeRegistry& registry) {
  if (!registry.find<GameManager>()) registry.add<GameManager>("GameManager");
  if (!registry.find<SoundManager>()) registry.add<SoundManager>("SoundManager");
  if (!registry.find<MusicControll>()) registry.add<MusicControll>("MusicControll");
}

void installStateSubsystems(Engine& engine) {
  SingletonQuitGuard::install(engine);
}

}  // namespace cl
