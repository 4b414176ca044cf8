#include "state/state_types.h"

#include "platform/engine/engine.h"
#include "state/game_manager.h"
#include "state/singleton_quit_guard.h"

#if defined(COACHLINE_STATE_HAS_SOUND_MANAGER)
#include "state/sound_manager.h"
#endif
#if defined(COACHLINE_STATE_HAS_MUSIC_CONTROLL)
#include "state/music_controll.h"
#endif

namespace cl {

void registerStateTypes(TypeRegistry& registry) {
  if (!registry.find<GameManager>()) registry.add<GameManager>("GameManager");
#if defined(COACHLINE_STATE_HAS_SOUND_MANAGER)
  if (!registry.find<SoundManager>()) registry.add<SoundManager>("SoundManager");
#endif
#if defined(COACHLINE_STATE_HAS_MUSIC_CONTROLL)
  if (!registry.find<MusicControll>()) registry.add<MusicControll>("MusicControll");
#endif
}

void installStateSubsystems(Engine& engine) {
  SingletonQuitGuard::install(engine);
}

}  // namespace cl
