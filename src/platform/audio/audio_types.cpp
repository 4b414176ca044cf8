/*
 * Connects audio to the engine: loaders that find clips and mixers by name, and the set-up that
 * installs the subsystem. Loaders report failure through their error string and a null result,
 * which Assets::load passes on to whoever asked. Set-up registers the loaders first, because it
 * then loads the main mixer through them itself.
 */
#include "platform/audio/audio_types.h"

#include <filesystem>

#include "platform/audio/audio_cues.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/audio/sdl_audio_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/json.h"
#include "platform/engine/json_text.h"

namespace cl {
namespace {

std::shared_ptr<Asset> loadClip(Assets& assets, const std::string& name, std::string& error) {
  if (!Assets::isPlainName(name)) {
    error = "bad audio clip name \"" + name + "\"";
    return nullptr;
  }
  // The first extension found decides: with both hit.wav and hit.ogg present the .wav is used, and
  // if it fails to decode the .ogg is not tried.
  for (const char* ext : {".wav", ".ogg", ".mp3"}) {
    auto path = assets.findFile("audio", name, ext);
    if (!path) continue;
    auto clip = AudioClip::decode(*path);
    if (clip->loadState() != AudioLoadState::Loaded) {
      error = clip->error();
      return nullptr;
    }
    return clip;
  }
  error = "no audio clip named \"" + name + "\" (looked for audio/" + name + ".wav, .ogg and .mp3)";
  return nullptr;
}

std::shared_ptr<Asset> loadMixer(Assets& assets, const std::string& name, std::string& error) {
  if (!Assets::isPlainName(name)) {
    error = "bad mixer name \"" + name + "\"";
    return nullptr;
  }
  // The same relative path serves to read the file and to name it in parse errors.
  std::string file = "audio/" + name + ".mixer.json";
  auto text = assets.readText(file, &error);
  if (!text) return nullptr;
  auto doc = parseJsonText(*text, file, error);
  if (!doc) return nullptr;
  return AudioMixer::parse(*doc, file, error);
}

}  // namespace

void registerAudioTypes(TypeRegistry& registry) {
  registry.add<AudioSource>("AudioSource");
}

void installAudio(Engine& engine, AudioBackendKind kind) {
  // A second call changes nothing, even when it asks for another kind of backend.
  if (engine.subsystem<AudioSystem>()) return;
  Assets& assets = engine.assets();
  assets.addLoader(AudioClip::kAssetKind, loadClip);
  assets.addLoader(AudioMixer::kAssetKind, loadMixer);
  registerGeneratedCues(assets);
  std::unique_ptr<AudioBackend> backend;
  if (kind == AudioBackendKind::Sdl)
    backend = std::make_unique<SdlAudioBackend>();
  else
    backend = std::make_unique<NullAudioBackend>();
  auto& system = engine.addSubsystem(std::make_unique<AudioSystem>(engine, std::move(backend)));
  // Looking for the file first keeps a project without a main mixer from logging an error; one
  // that exists but cannot be loaded does log.
  if (assets.findFile("audio", "MainMixer", ".mixer.json")) {
    std::string error;
    auto mixer = assets.load<AudioMixer>("MainMixer", &error);
    if (mixer) {
      // Problems found while parsing are logged, but the mixer is still used.
      for (const auto& p : mixer->problems())
        engine.log().error("AudioMixer " + mixer->file() + ": " + p);
      system.setMixer(AssetRef<AudioMixer>(mixer));
    } else {
      engine.log().error("audio: " + error);
    }
  }
}

}  // namespace cl
