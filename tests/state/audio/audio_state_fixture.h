#pragma once

#include "app/installation.h"
#include "platform/audio/audio_system.h"
#include "platform/store/settings_service.h"
#include "state/music_controll.h"
#include "state/sound_manager.h"
#include "support/engine_fixture.h"

namespace cl::test {

// A headless run installed as the application installs one: null audio, an in-memory store.
class AudioStateTest : public EngineTest {
 protected:
  AudioStateTest() {
    installGame(engine(), GameSetup{});
    audio = engine().subsystem<AudioSystem>();
  }

  SettingsStore& store() { return settings(engine()); }
  AudioMixer& mixer() { return *audio->mixer(); }
  // An empty history gives a default PlayedSound, because back() on an empty container is
  // undefined.
  PlayedSound lastPlayed() {
    auto p = audio->played();
    return p.empty() ? PlayedSound{} : p.back();
  }

  AudioSystem* audio = nullptr;
};

}  // namespace cl::test
