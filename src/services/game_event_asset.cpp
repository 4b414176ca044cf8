/*
 * Raising the event runs a copy of the listener list, so a listener removed by an earlier one
 * still runs in that round, and one added waits for the next raise.
 */
#include "services/game_event_asset.h"

#include "platform/engine/engine.h"

namespace cl {

void GameEventAsset::InvokeEvent() {
  if (GameEvent.empty()) {
    if (engine_) engine_->log().plain("GameEvent: doesn't have any listener.... ");
    return;
  }
  auto listeners = GameEvent;  // a listener may subscribe or unsubscribe others
  for (auto& [id, listener] : listeners) listener();
}

int GameEventAsset::AddListener(Listener listener) {
  GameEvent.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void GameEventAsset::RemoveListener(int id) {
  std::erase_if(GameEvent, [id](const auto& l) { return l.first == id; });
}

}  // namespace cl
