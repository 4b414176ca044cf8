/*
 * Draws an ad view as UI objects and keeps them in step with its BannerView. create() makes a
 * canvas with a free name, and build() lays out the parts as fractions of the ad's box and keeps
 * references to those that change later. onLateUpdate() then copies visibility, position and size
 * from the view and rescales the text. The view is held weakly: once it is gone or destroyed, the
 * overlay removes its own canvas object.
 */
#include "platform/services/banner_overlay.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/scene_object.h"
#include "platform/services/banner_view.h"
#include "platform/services/overlay_builder.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace cl {

namespace {

const Vec4 kInk{0.13f, 0.14f, 0.18f, 1.0f};

// x runs from 0 at the left to 1 at the right, y from 0 at the bottom to 1 at the top. Center
// leaves the switch for the shared return.
Vec2 anchorOf(AdPosition position) {
  switch (position) {
    case AdPosition::Top:
      return {0.5f, 1.0f};
    case AdPosition::Bottom:
      return {0.5f, 0.0f};
    case AdPosition::TopLeft:
      return {0.0f, 1.0f};
    case AdPosition::TopRight:
      return {1.0f, 1.0f};
    case AdPosition::BottomLeft:
      return {0.0f, 0.0f};
    case AdPosition::BottomRight:
      return {1.0f, 0.0f};
    case AdPosition::Center:
      break;
  }
  return {0.5f, 0.5f};
}

// The corners are fractions of the parent with no extra offset, so parts follow the ad's size
// without a new layout: {0.02, 0.1} to {0.15, 0.9} covers 13% of the width and 80% of the height.
OverlayPlace span(Vec2 min, Vec2 max) {
  return {min, max, Vec2(0.0f), Vec2(0.0f)};
}

}  // namespace

BannerOverlay& BannerOverlay::create(Engine& engine, const std::shared_ptr<BannerView>& view) {
  std::string base = view->kind() == AdKind::Native ? "Native" : "Banner";
  std::string name = base;
  // The number is added to the base name each time, so three banners at once are Banner, Banner2
  // and Banner3.
  for (int n = 2; engine.find("/Platform/" + name); ++n) name = base + std::to_string(n);
  SceneObject& holder = OverlayBuilder::canvas(engine, name, kSortOrder);
  auto* overlay = holder.addComponent<BannerOverlay>();
  // Set before build(), which copies it into the click listener. detail_ in turn exists only after
  // build(), so its text is set last.
  overlay->view_ = view;
  overlay->build(view->kind() == AdKind::Native);
  overlay->detail_->setText((view->kind() == AdKind::Native ? "Medium rectangle | " : "Banner | ") +
                            view->adUnitId());
  // Runs one update at once, so the ad has its size, place and visibility without waiting for the
  // engine's next one.
  overlay->onLateUpdate();
  return *overlay;
}

void BannerOverlay::build(bool mediumRectangle) {
  SceneObject& ad = OverlayBuilder::box(object(), "Ad", {}, Vec4(0.98f, 0.98f, 0.96f, 1.0f), false);
  // The listener captures a weak copy, so the button does not keep the view alive and a click
  // after its end does nothing.
  std::weak_ptr<BannerView> view = view_;
  ad.addComponent<Button>()->onClick.addListener([view] {
    if (auto v = view.lock()) v->viewerClicked();
  });
  // Records each label with its size in density-independent pixels, from which onLateUpdate() sets
  // the real font size. A label made without this helper would not scale with the ad.
  auto text = [&](SceneObject& parent, const char* name, std::string value, float dp,
                  OverlayPlace where, Vec4 color, bool bold) -> Text& {
    Text& t = OverlayBuilder::label(parent, name, std::move(value), 12, where, color, bold);
    texts_.emplace_back(Ref<Text>(&t), dp);
    return t;
  };
  // The medium rectangle stacks its parts from top to bottom: picture above 0.42, headline down to
  // 0.28, detail down to 0.17, button from 0.15 to 0.03. The banner puts icon, text and button
  // side by side.
  if (mediumRectangle) {
    SceneObject& picture = OverlayBuilder::box(ad, "Picture", span({0.0f, 0.42f}, {1.0f, 1.0f}),
                                               Vec4(0.2f, 0.45f, 0.7f, 1.0f), false);
    text(picture, "Brand", "Coachline Ad Network", 20.0f, span({0.05f, 0.3f}, {0.95f, 0.7f}),
         Vec4(1.0f), true);
    text(ad, "Headline", "Your advertisement here", 17.0f, span({0.05f, 0.28f}, {0.95f, 0.42f}),
         kInk, true);
    Text& detail = text(ad, "Detail", "", 11.0f, span({0.05f, 0.17f}, {0.95f, 0.28f}), kInk, false);
    detail_ = Ref<Text>(&detail);
    SceneObject& action = OverlayBuilder::box(ad, "Action", span({0.25f, 0.03f}, {0.75f, 0.15f}),
                                              Vec4(0.16f, 0.55f, 0.3f, 1.0f));
    text(action, "Label", "INSTALL", 12.0f, OverlayPlace::fill(), Vec4(1.0f), true);
  } else {
    OverlayBuilder::box(ad, "Icon", span({0.02f, 0.1f}, {0.15f, 0.9f}),
                        Vec4(0.2f, 0.45f, 0.7f, 1.0f));
    text(ad, "Headline", "Coachline Ad Network", 14.0f, span({0.18f, 0.45f}, {0.78f, 0.95f}), kInk,
         true)
        .alignment = TextAlignment::MiddleLeft;
    Text& detail = text(ad, "Detail", "", 10.0f, span({0.18f, 0.05f}, {0.78f, 0.5f}), kInk, false);
    detail.alignment = TextAlignment::MiddleLeft;
    detail_ = Ref<Text>(&detail);
    SceneObject& action = OverlayBuilder::box(ad, "Action", span({0.8f, 0.18f}, {0.98f, 0.82f}),
                                              Vec4(0.16f, 0.55f, 0.3f, 1.0f));
    text(action, "Label", "OPEN", 12.0f, OverlayPlace::fill(), Vec4(1.0f), true);
  }
  // Pinned to the ad's top left corner with no size of its own yet; onLateUpdate() gives it one.
  SceneObject& badge = OverlayBuilder::box(
      ad, "Badge", {Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(0.0f), Vec2(0.0f), Vec2(0.0f, 1.0f)},
      Vec4(1.0f, 0.8f, 0.2f, 1.0f), false);
  text(badge, "Text", "Ad", 9.0f, OverlayPlace::fill(), kInk, true);
  ad_ = Ref<SceneObject>(&ad);
  rect_ = Ref<RectTransform>(ad.getComponent<RectTransform>());
  badge_ = Ref<RectTransform>(badge.getComponent<RectTransform>());
}

void BannerOverlay::onLateUpdate() {
  auto view = view_.lock();
  if (!view || view->destroyed()) {
    // Destruction is requested once, even if another update comes before the object is gone.
    if (!object().destroyRequested()) engine().destroy(&object());
    return;
  }
  SceneObject* ad = ad_.get();
  RectTransform* rect = rect_.get();
  if (!ad || !rect) return;
  // Switches the child and not the holder with this component, whose updates must go on for the ad
  // to appear again.
  ad->setActive(view->onScreen());
  if (!view->onScreen()) return;
  // Screen pixels to canvas units, and the size of one density-independent pixel in them.
  auto* canvas = object().getComponent<Canvas>();
  // Example: 960 x 150 pixels at a scale of 2 are 480 x 75 units. If the view is 50 high in its
  // own size, dp is 1.5, so the badge becomes 27 x 18 and a 14 dp label gets font size 21.
  float scale = canvas ? canvas->scaleFactor() : 1.0f;
  Vec2 size(view->getWidthInPixels() / scale, view->getHeightInPixels() / scale);
  float dp = size.y / static_cast<float>(view->size().height);
  Vec2 anchor = anchorOf(view->position());
  // Using one point for both anchors and the pivot sets the ad flush against its edge or corner:
  // at BottomRight its own bottom right corner meets the canvas's.
  rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
  rect->anchoredPosition = Vec2(0.0f);
  rect->sizeDelta = size;
  if (RectTransform* badge = badge_.get()) badge->sizeDelta = Vec2(18.0f, 12.0f) * dp;
  // `size` here is the label's dp size and hides the ad's size above. The font size never drops
  // below 1, however small the ad gets.
  for (auto& [text, size] : texts_)
    if (Text* t = text.get()) t->fontSize = std::max(1, static_cast<int>(std::lround(size * dp)));
}

}  // namespace cl
