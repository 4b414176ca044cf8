#include "state/state_types.h"

#include "platform/engine/engine.h"
#include "state/game_manager.h"
#include "state/graphics_quality.h"
#include "state/music_controll.h"
#include "state/singleton_quit_guard.h"
#include "state/sound_manager.h"

namespace cl {

void registerStateTypes(TypeRegistry& registry) {
  registry.addOnce<GameManager>("GameManager");
  registry.addOnce<SoundManager>("SoundManager");
  registry.addOnce<MusicControll>("MusicControll");
  registry.addOnce<GraphicsQuality>("GraphicsQuality");
}

void installStateSubsystems(Engine& engine) {
  SingletonQuitGuard::install(engine);
}

}  // namespace cl
