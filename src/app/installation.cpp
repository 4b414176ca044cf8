/*
 * Assembles the game on an engine: storage, services, rendering, input, interface, vehicles,
 * animation, sound, state and component types. installGame runs the steps in an order that their
 * dependencies fix: settings come before the render scale read from them, and the renderer before
 * the input sink and the hooks that call it. An empty data folder keeps settings in memory, and
 * headless mode selects the windowless, injected and null backends.
 */
#include "app/installation.h"

#include "menu/menu_types.h"
#include "platform/anim/anim_types.h"
#include "platform/audio/audio_types.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/packages/minimap/minimap_types.h"
#include "platform/packages/traffic/traffic_types.h"
#include "platform/packages/tween/tween_types.h"
#include "platform/packages/vehicle/vehicle_types.h"
#include "platform/physics/physics_types.h"
#include "platform/render/render_setup.h"
#include "platform/services/analytics_log.h"
#include "platform/services/application_services.h"
#include "platform/services/consent_information.h"
#include "platform/services/crash_reporter.h"
#include "platform/services/os_bridge.h"
#include "platform/services/remote_config.h"
#include "platform/store/settings_service.h"
#include "platform/ui/ui.h"
#include "play/play_types.h"
#include "services/service_types.h"
#include "state/saved_keys.h"
#include "state/state_types.h"
#include "vehicle/vehicle_condition_types.h"
#include "vehicle/vehicle_prop_types.h"

namespace cl {

// Needs only a registry, not an installed engine, so the type table can be filled apart from
// installGame.
void registerAllTypes(TypeRegistry& types) {
  registerPhysicsTypes(types);
  registerUiTypes(types);
  registerRenderTypes(types);
  registerAnimTypes(types);
  registerAudioTypes(types);
  registerVehicleTypes(types);
  registerTrafficTypes(types);
  registerTweenTypes(types);
  registerMinimapTypes(types);
  registerStateTypes(types);
  registerVehiclePropTypes(types);
  registerVehicleConditionTypes(types);
  registerPlayTypes(types);
  registerMenuTypes(types);
  registerServiceTypes(types);
}

namespace {

// The service clients, on the environment installed before (the defaults when none was).
void installServices(Engine& e, const GameSetup& setup) {
  // Without a folder the log is obtained through of and is given no path; the three installs below
  // receive the empty path as it is.
  if (setup.dataDir.empty())
    AnalyticsLog::of(e);
  else
    AnalyticsLog::install(e, setup.dataDir);
  RemoteConfig::install(e, setup.dataDir);
  CrashReporter::install(e, setup.dataDir);
  ConsentInformation::install(e, setup.dataDir);
  installServiceAssets(e);
  installAdvertisements(e);
}

}  // namespace

void installGame(Engine& e, const GameSetup& setup) {
  e.assets().setCacheDir(setup.cacheDir);  // before the subsystems that make assets
  if (setup.dataDir.empty()) {
    // Settings kept in memory end with the process. This branch installs no OsBridge.
    SettingsService::installInMemory(e);
  } else {
    SettingsService& settings = SettingsService::install(e, setup.dataDir);
    // Installed before the writable check, because the warning is shown through it.
    OsBridge& bridge = OsBridge::install(e, setup.dataDir);
    // The player hears of it at once: what is won now is kept, but not on the device yet.
    if (!settings.store().writable()) bridge.showToast(kCannotSaveToast, 1);
  }
  installServices(e, setup);
  RenderOptions render;
  render.mode = setup.headless ? RenderMode::Headless : RenderMode::Windowed;
  // A size that was not given leaves the default of RenderOptions in place.
  if (setup.width) render.width = *setup.width;
  if (setup.height) render.height = *setup.height;
  render.fullscreen = setup.fullscreen;
  render.icon = setup.windowIcon;
  // The player's graphics choice; none lets the frame times choose the render scale.
  render.renderScale = read(settings(e), keys::kRenderScale);
  Renderer& renderer = installRenderer(e, render);
  Input& input =
      installInput(e, setup.headless ? InputBackendKind::Injected : InputBackendKind::Sdl);
  // Window events reach the input by way of the renderer, so both must exist by now. The sink
  // holds the input by reference, which must stay alive as long as events can arrive.
  renderer.setEventSink([&input](const void* event) { input.handleSdlEvent(event); });
  installUi(e);
  installVehiclePackage(e);  // physics and the vehicle controls
  installAnimation(e);
  installAudio(e, setup.headless ? AudioBackendKind::Null : AudioBackendKind::Sdl);
  installStateSubsystems(e);
  ApplicationServices::Hooks hooks;
  // The meaning flips here: neverSleep true turns the screen saver off. This hook and the next
  // keep a reference to the renderer.
  hooks.screenSleep = [&renderer](bool neverSleep) { renderer.setScreenSaverEnabled(!neverSleep); };
  hooks.clipboard = [&renderer](const std::string& text) { renderer.setClipboardText(text); };
  // Otherwise openUrl stays unset, and no address is handed to the desktop through this hook.
  if (setup.openAddresses) hooks.openUrl = openWithDesktopHandler;
  ApplicationServices::of(e).setHooks(std::move(hooks));
  registerAllTypes(e.types());
}

}  // namespace cl
