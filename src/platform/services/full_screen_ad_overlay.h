#pragma once

#include <memory>

#include "platform/engine/behaviour.h"
#include "platform/engine/ref.h"

namespace cl {

class Engine;
class FullScreenAd;
class Image;
class SceneObject;
class Text;

// A full-screen advertisement on screen ("/Platform/FullScreenAd"): the advertisement's
// picture over the whole screen, which swallows every press meant for the game, and its close
// button "/Platform/FullScreenAd/Close". An interstitial can be closed after
// kInterstitialCloseSeconds of real time, an app-open one at once. A rewarded video runs
// kRewardedVideoSeconds with its progress; its button skips it (no reward) until the end,
// when the reward is reported and the button closes it. As the services file says, the viewer
// of a rewarded video may skip it by himself after kSkipSeconds. Pressing the picture is a
// click on the advertisement.
class FullScreenAdOverlay : public Behaviour {
 public:
  static constexpr int kSortOrder = 900;
  static constexpr float kInterstitialCloseSeconds = 5.0f;
  static constexpr float kRewardedVideoSeconds = 5.0f;
  static constexpr float kSkipSeconds = 1.0f;

  static FullScreenAdOverlay& of(Engine& engine);

  void present(std::shared_ptr<FullScreenAd> ad);
  void dismiss();
  bool showing() const { return ad_ != nullptr; }

  void onUpdate() override;

 private:
  friend class OverlayBuilder;
  void build();
  void pressClose();
  void setVisible(bool visible);

  Ref<SceneObject> picture_;
  Ref<SceneObject> close_;
  Ref<Text> headline_;
  Ref<Text> detail_;
  Ref<Text> countdown_;
  Ref<Text> closeLabel_;
  Ref<SceneObject> progress_;
  Ref<Image> progressFill_;
  std::shared_ptr<FullScreenAd> ad_;
  double shownAt_ = 0.0;
  bool skips_ = false;
};

}  // namespace cl
