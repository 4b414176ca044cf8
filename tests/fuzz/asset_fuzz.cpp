// The asset files read by name (the JSON kinds and pictures; sounds and fonts have targets of
// their own): the first byte chooses the kind, the rest is the file, read through the engine's
// own loader for that kind.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_assets.h"
#include "platform/anim/anim_types.h"
#include "platform/anim/animator_controller.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_types.h"
#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/render/render_setup.h"
#include "platform/render/texture.h"
#include "platform/ui/sprite.h"

using namespace cl;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const fuzz::FuzzAssets& assets = fuzz::FuzzAssets::instance();
  assets.clear();
  std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
  EngineConfig config;
  config.assetRoot = assets.root();
  config.clock = std::make_shared<ManualClock>();
  config.echoLog = false;
  Engine engine(config);
  std::string error;
  switch (data[0] % 6) {
    case 0:
      assets.write("audio/Fuzz.mixer.json", file);
      installAudio(engine, AudioBackendKind::Null);
      engine.assets().load<AudioMixer>("Fuzz", &error);
      break;
    case 1:
      assets.write("animations/Fuzz.json", file);
      installAnimation(engine);
      engine.assets().load<AnimatorController>("Fuzz", &error);
      break;
    case 2:
      assets.write("materials/Fuzz.json", file);
      addRenderAssetLoaders(engine);
      engine.assets().load<Material>("Fuzz", &error);
      break;
    case 3:
      assets.write("textures/Fuzz.json", file);
      Sprite::installLoader(engine.assets());
      engine.assets().load<Sprite>("Fuzz", &error);
      break;
    case 4:
      assets.write("textures/Fuzz.json", file);
      addRenderAssetLoaders(engine);
      engine.assets().load<Texture>("Fuzz", &error);
      break;
    default:
      assets.write("textures/Fuzz.png", file);
      addRenderAssetLoaders(engine);
      engine.assets().load<Texture>("Fuzz", &error);
      break;
  }
  return 0;
}
