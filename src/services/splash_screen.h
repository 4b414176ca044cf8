#pragma once

#include <string>

#include "platform/engine/assets.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/text.h"
#include "services/game_event_asset.h"

namespace cl {

// The splash scene: seeds two settings, warms the web view up, starts the services chain, walks
// through the loading messages while it asks for the app-open advertisement and the banner,
// then loads the menu.
class SplashScreen : public Behaviour {
 public:
  std::string _SceneName = "MainMenu";
  Ref<SceneObject> _SplashScreen;
  Ref<SceneObject> _Loading;
  Ref<Text> _LoadingText;
  const float adRequestDealy = 3.0f;
  AssetRef<FirebaseInit> OnFirebaseAddedEvent;

  static void reflect(TypeBuilder<SplashScreen>& t);
  void onCreate() override;
  void onStart() override;

 private:
  Routine splash();
  void setText(const char* text);
};

}  // namespace cl
