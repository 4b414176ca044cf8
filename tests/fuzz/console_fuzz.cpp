// Console lines, one command a line, against a small scene holding every field kind.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/console.h"
#include "app/core_commands.h"
#include "app/platform_commands.h"
#include "platform/audio/audio_types.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/services/analytics_log.h"
#include "platform/store/settings_service.h"
#include "platform/ui/ui.h"
#include "support/field_kinds.h"

using namespace cl;

namespace {
// Thing's "@/Holder:Target" and "@/Canvas" name objects in this same text, so renaming Holder or
// Canvas here means editing those references too.
constexpr const char* kScene = R"({"objects": [
  {"name": "Holder", "persistent": true, "components": [{"type": "Everything", "number": 3}, {"type": "Target"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Button", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Hi"}]}]},
  {"name": "Thing", "components": [{"type": "Everything", "target": "@/Holder:Target", "panel": "@/Canvas"}]}]})";
}  // namespace

// Each input gets its own engine, scene and console, destroyed on return, so the commands of one
// input do not alter the scene the next one starts with.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EngineConfig config;
  config.assetRoot = COACHLINE_ASSET_DIR;
  config.clock = std::make_shared<ManualClock>();
  config.echoLog = false;
  Engine engine(config);
  SettingsService::installInMemory(engine);
  engine.addSubsystem(std::make_unique<AnalyticsLog>(engine));
  installInput(engine, InputBackendKind::Injected);
  installUi(engine);
  installAudio(engine, AudioBackendKind::Null);
  // Component types are registered before the scene is loaded, because the scene text names them
  // only as strings such as "RectTransform" and "Everything".
  registerUiTypes(engine.types());
  test::registerFieldKinds(engine.types());
  engine.loadSceneFromText("FuzzConsole", kScene);
  Console console(engine, 1.0 / 60.0);
  addCoreCommands(console);
  addPlatformCommands(console);
  // The length goes with the pointer: the input has no terminator, and a zero byte inside it stays
  // part of the text.
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  // Collects the console's replies, which nobody compares with anything.
  std::ostringstream out;
  console.serve(in, out);
  return 0;
}
