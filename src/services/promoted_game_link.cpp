/*
 * Turns a store identifier into a page address and has it opened, with one toast for both ways of
 * failing.
 */
#include "services/promoted_game_link.h"

#include <string>

#include "menu/main_menu_controller.h"
#include "platform/engine/engine.h"
#include "platform/services/application_services.h"
#include "platform/services/os_bridge.h"
#include "state/store_page.h"

namespace cl {

void openPromotedGame(Engine& engine, std::string_view storeIdentifier, std::string_view who) {
  std::optional<std::string> url = storePageFor(storeIdentifier);
  if (!url)
    engine.log().error(std::string(who) + ": \"" + std::string(storeIdentifier) +
                       "\" is no store identifier; no page is opened");
  // The test of url comes first, so an empty optional is not dereferenced and openUrl is skipped.
  if (!url || !ApplicationServices::of(engine).openUrl(*url, who))
    OsBridge::of(engine).showToast(MainMenuController::kLinkFailedToast);
}

}  // namespace cl
