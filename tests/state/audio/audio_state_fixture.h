/*
 * Sets up an engine on which sound code runs without a device and its effects can be read back.
 * Types are registered first, then audio and settings are installed, and only then is the audio
 * system looked up. Tests read saved values, mixer levels and the latest played sound through the
 * accessors.
 */
#pragma once

#include "platform/audio/audio_system.h"
#include "platform/audio/audio_types.h"
#include "platform/store/settings_service.h"
#include "platform/ui/ui.h"
#include "state/music_controll.h"
#include "state/sound_manager.h"
#include "support/engine_fixture.h"

namespace cl::test {

// Null audio, an in-memory store and the UI and state types the sound code uses.
class AudioStateTest : public EngineTest {
 protected:
  AudioStateTest() {
    registerAudioTypes(engine().types());
    registerUiTypes(engine().types());
    // Added only when the type isn't registered yet, so the fixture also works on an engine that
    // already has it.
    if (!engine().types().find<SoundManager>()) engine().types().add<SoundManager>("SoundManager");
    if (!engine().types().find<MusicControll>())
      engine().types().add<MusicControll>("MusicControll");
    installAudio(engine(), AudioBackendKind::Null);
    SettingsService::installInMemory(engine());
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
