// Scenes and prefabs from data: the input is a scene file, then prefab files P1, P2, ...,
// separated by lines of "----", so that prefabs can hold each other.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_assets.h"
#include "platform/engine/engine.h"
#include "support/field_kinds.h"

using namespace cl;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::FuzzAssets& assets = fuzz::FuzzAssets::instance();
  assets.clear();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string scene;
  for (int part = 0;; ++part) {
    std::size_t cut = input.find("\n----\n");
    std::string_view text = input.substr(0, cut);
    if (part == 0)
      scene = text;
    else
      assets.write("prefabs/P" + std::to_string(part) + ".json", text);
    if (cut == std::string_view::npos) break;
    input.remove_prefix(cut + 6);
  }
  EngineConfig config;
  config.assetRoot = assets.root();
  config.clock = std::make_shared<ManualClock>();
  config.echoLog = false;
  Engine engine(config);
  test::registerFieldKinds(engine.types());
  engine.loadSceneFromText("Fuzz", scene);
  // A prefab on its own as well, when the scene built nothing (a heavy prefab is built once).
  if (engine.objectCount() == 0) engine.instantiate("P1");
  engine.runFrames(2);
  return 0;
}
