#pragma once

#include <memory>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/ref.h"

namespace cl {

class BannerView;
class Engine;
class RectTransform;
class SceneObject;
class Text;

// Draws one banner view ("/Platform/Banner", "/Platform/Native", numbered when there are more):
// its advertisement "Ad" at the view's anchor, at the view's size in screen pixels, while the
// view is on screen; a press on it is a click on the advertisement. It goes when the view does.
class BannerOverlay : public Behaviour {
 public:
  static constexpr int kSortOrder = 800;

  static BannerOverlay& create(Engine& engine, const std::shared_ptr<BannerView>& view);

  void onLateUpdate() override;

 private:
  void build(bool mediumRectangle);

  std::weak_ptr<BannerView> view_;
  Ref<SceneObject> ad_;
  Ref<RectTransform> rect_;
  Ref<RectTransform> badge_;
  Ref<Text> detail_;
  // Each text with its size in density-independent pixels.
  std::vector<std::pair<Ref<Text>, float>> texts_;
};

}  // namespace cl
