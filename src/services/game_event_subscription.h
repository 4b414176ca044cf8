#pragma once

#include <memory>
#include <utility>

#include "platform/engine/ref.h"
#include "services/game_event_asset.h"

namespace cl {

// A behaviour's place in an event asset's listener list: taken on enable, given up on disable.
class GameEventSubscription {
 public:
  void subscribe(const std::shared_ptr<GameEventAsset>& asset, GameEventAsset::Listener listener) {
    unsubscribe();
    if (!asset) return;
    asset_ = asset;
    id_ = asset->AddListener(std::move(listener));
  }
  // Calls `owner->handler()` while the owner lives.
  template <class B>
  void subscribe(const std::shared_ptr<GameEventAsset>& asset, B* owner, void (B::*handler)()) {
    Ref<B> self(owner);
    subscribe(asset, [self, handler] {
      if (B* b = self.get()) (b->*handler)();
    });
  }
  void unsubscribe() {
    if (auto asset = asset_.lock()) asset->RemoveListener(id_);
    asset_.reset();
  }

 private:
  std::weak_ptr<GameEventAsset> asset_;
  int id_ = 0;
};

}  // namespace cl
