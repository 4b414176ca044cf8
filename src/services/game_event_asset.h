#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/type_registry.h"

namespace cl {

class Engine;

// A shared data asset through which behaviours in different scenes start one another without
// references: raising it calls its listeners in the order they were added. Listening behaviours
// subscribe when enabled and unsubscribe when disabled. Loaded by name from assets/events/.
class GameEventAsset : public Asset {
 public:
  using Listener = std::function<void()>;

  // The listeners with the ids that remove them, in the order they were added.
  std::vector<std::pair<int, Listener>> GameEvent;
  // A note for the authors; never read by the program.
  std::string DescriptionText = "Please Enter This Event's Description";

  void InvokeEvent();
  int AddListener(Listener listener);
  void RemoveListener(int id);

  void onLoaded(Engine& engine) { engine_ = &engine; }

 protected:
  template <class K>
  static void reflectFields(TypeBuilder<K>& t) {
    t.field("DescriptionText", static_cast<std::string K::*>(&GameEventAsset::DescriptionText));
  }

 private:
  Engine* engine_ = nullptr;
  int nextListener_ = 1;
};

// One kind of event asset; kinds add nothing but their name, so that a field can only be given
// an asset of the kind it expects.
template <const char* Kind>
class GameEventKind final : public GameEventAsset {
 public:
  static constexpr const char* kAssetKind = Kind;
  static void reflect(TypeBuilder<GameEventKind>& t) { reflectFields(t); }
};

namespace game_event_kinds {
inline constexpr char FirebaseInit[] = "FirebaseInit";
inline constexpr char FirebaseRemoteInit[] = "FirebaseRemoteInit";
inline constexpr char FirebaseCrashlyticsInit[] = "FirebaseCrashlyticsInit";
inline constexpr char FirebaseAnalyticsInit[] = "FirebaseAnalyticsInit";
inline constexpr char AdsInit[] = "AdsInit";
inline constexpr char OnGameResourcesAdded[] = "OnGameResourcesAdded";
}  // namespace game_event_kinds

using FirebaseInit = GameEventKind<game_event_kinds::FirebaseInit>;
using FirebaseRemoteInit = GameEventKind<game_event_kinds::FirebaseRemoteInit>;
using FirebaseCrashlyticsInit = GameEventKind<game_event_kinds::FirebaseCrashlyticsInit>;
using FirebaseAnalyticsInit = GameEventKind<game_event_kinds::FirebaseAnalyticsInit>;
using AdsInit = GameEventKind<game_event_kinds::AdsInit>;
using OnGameResourcesAdded = GameEventKind<game_event_kinds::OnGameResourcesAdded>;

}  // namespace cl
