/*
 * Carries the work shared by the banner and native banner units: creating the view, loading,
 * showing and hiding it, logging its events and painting a texture behind it. The first load
 * creates the view and attaches its listeners; a finished load measures it in pixels and stores
 * the size in the background's unit. The drawing pass then reads that stored size, the position
 * and isBannerBGShow to place the texture, so hiding the view must also clear that flag.
 */
#include "services/banner_unit.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/render/gui.h"
#include "platform/services/application_services.h"
#include "platform/services/banner_view.h"
#include "services/banner_view_controller.h"
#include "services/native_banner_view_controller.h"

namespace cl {

namespace {
// The banners' sizes: the landscape anchored adaptive banner of this width, and the medium
// rectangle.
constexpr int kBannerWidth = 320;
// The background's unit: pixels at this density.
constexpr float kBackgroundDpi = 240.0f;
}  // namespace

template <class U>
void BannerUnit::reflectBanner(TypeBuilder<U>& t) {
  // A pointer to an inherited member has the base class's type, so each one is cast to the
  // concrete unit's type for its builder.
  t.field("_adUnitId", static_cast<std::string U::*>(&U::_adUnitId))
      .field("_BannerPostions", static_cast<AdPosition U::*>(&U::_BannerPostions))
      .field("tex", static_cast<AssetRef<Texture> U::*>(&U::tex))
      .field("isBannerBGShow", static_cast<bool U::*>(&U::isBannerBGShow))
      .field("height", static_cast<float U::*>(&U::height))
      .field("width", static_cast<float U::*>(&U::width))
      .field("heightPadding", static_cast<float U::*>(&U::heightPadding))
      .field("widthPadding", static_cast<float U::*>(&U::widthPadding))
      .field("IsBannerShow", static_cast<bool U::*>(&U::IsBannerShow))
      .method("LoadAd", static_cast<void (U::*)()>(&U::LoadAd))
      .method("ShowAd", static_cast<void (U::*)()>(&U::ShowAd))
      .method("HideAd", static_cast<void (U::*)()>(&U::HideAd))
      .method("GetBannerHeightWidth", static_cast<void (U::*)()>(&U::GetBannerHeightWidth))
      .method("IsBannerShowing", static_cast<bool (U::*)() const>(&U::IsBannerShowing))
      .method("BannerBG", static_cast<void (U::*)(bool)>(&U::BannerBG));
}
// The template's body is visible only in this source file, so its instantiations are made here. A
// further unit type needs its own line, or linking fails.
template void BannerUnit::reflectBanner(TypeBuilder<BannerViewController>&);
template void BannerUnit::reflectBanner(TypeBuilder<NativeBannerViewController>&);

void BannerUnit::createView() {
  log().plain("Creating banner view.");
  // Only the native kind gets the rectangle; any other kind gets the adaptive banner.
  AdSize size = kind_ == AdKind::Native ? AdSize::mediumRectangle()
                                        : AdSize::landscapeAnchoredAdaptive(kBannerWidth);
  _bannerView = BannerView::create(engine(), _adUnitId, size, _BannerPostions);
  // Each listener captures this Ref and looks the unit up when it fires, doing nothing if the unit
  // is gone.
  Ref<BannerUnit> self(this);
  BannerView& view = *_bannerView;
  view.OnBannerAdLoaded.add([self] {
    BannerUnit* unit = self.get();
    if (!unit || !unit->_bannerView) return;
    unit->log().plain("Banner view loaded an ad with response : " +
                      unit->_bannerView->getResponseInfo().text());
    // The size is taken once an advertisement has loaded, so that the background fits what is
    // displayed.
    unit->GetBannerHeightWidth();
  });
  view.OnBannerAdLoadFailed.add([self](AdError error) {
    if (BannerUnit* unit = self.get())
      unit->log().error("Banner view failed to load an ad with error : " + error.text());
  });
  view.OnAdPaid.add([self](AdValue value) {
    // The amount is logged in micros, millionths of the currency unit: 2500 with USD means 0.0025
    // dollars.
    if (BannerUnit* unit = self.get())
      unit->log().plain("Banner view paid " + std::to_string(value.valueMicros) + " " +
                        value.currencyCode + ".");
  });
  view.OnAdImpressionRecorded.add([self] {
    if (BannerUnit* unit = self.get()) unit->log().plain("Banner view recorded an impression.");
  });
  view.OnAdClicked.add([self] {
    if (BannerUnit* unit = self.get()) unit->log().plain("Banner view was clicked.");
  });
  view.OnAdFullScreenContentOpened.add([self] {
    BannerUnit* unit = self.get();
    if (!unit) return;
    unit->IsBannerShow = true;
    unit->isBannerBGShow = true;
    unit->GetBannerHeightWidth();
    unit->log().plain("Banner view full screen content opened.");
  });
  view.OnAdFullScreenContentClosed.add([self] {
    if (BannerUnit* unit = self.get()) unit->log().plain("Banner view full screen content closed.");
  });
  log().plain("Banner view created.");
}

void BannerUnit::LoadAd() {
  // One view serves repeated loads, so its listeners are attached once and each event is logged
  // once.
  if (!_bannerView) createView();
  log().plain("Loading banner ad.");
  _bannerView->loadAd(AdRequest{});
}

void BannerUnit::ShowAd() {
  // Without a view this call only starts a load and returns before either show flag is set.
  if (!_bannerView) {
    LoadAd();
    return;
  }
  IsBannerShow = true;
  log().plain("Showing banner view.");
  _bannerView->show();
  isBannerBGShow = true;
}

void BannerUnit::HideAd() {
  // Hiding before anything was loaded changes nothing, flags included. Otherwise the view is kept,
  // so a later ShowAd can show it without a new load.
  if (!_bannerView) return;
  IsBannerShow = false;
  log().plain("Hiding banner view.");
  _bannerView->hide();
  isBannerBGShow = false;
}

void BannerUnit::GetBannerHeightWidth() {
  if (!_bannerView) return;
  float dpi = static_cast<float>(ApplicationServices::of(engine()).screenDpi());
  // Dividing by the screen's density gives inches, which are then scaled to the background's
  // density: 960 pixels at 480 dpi are 2 inches, stored as 480.
  height = _bannerView->getHeightInPixels() / dpi * kBackgroundDpi;
  width = _bannerView->getWidthInPixels() / dpi * kBackgroundDpi;
}

// Works from its arguments alone, with the origin at the top left and y growing downwards. The
// padding is the total added to each dimension, not an amount per side.
std::optional<BannerUnit::Box> BannerUnit::backgroundRect(AdPosition position, float width,
                                                          float height, float widthPadding,
                                                          float heightPadding, int w, int h) {
  const float half = static_cast<float>(w / 2);  // whole pixels, as the screen is
  const float boxW = width + widthPadding, boxH = height + heightPadding;
  // Half the padding goes to each side: on a screen 1280 wide, a width of 480 with padding 20
  // starts at 640 - 240 - 10 = 390 and ends at 890, leaving 390 on the right.
  const float centred = half - width / 2 - widthPadding / 2;
  // With the same numbers the box starts at 780, so its padded edge meets the screen's edge.
  const float right = static_cast<float>(w) - width - widthPadding;
  const float bottom = static_cast<float>(h) - height - heightPadding;
  switch (position) {
    case AdPosition::Top:
      return Box{centred, 0.0f, boxW, boxH};
    case AdPosition::Bottom:
      return Box{centred, bottom, boxW, boxH};
    case AdPosition::TopLeft:
      return Box{0.0f, 0.0f, boxW, boxH};
    case AdPosition::TopRight:
      return Box{right, 0.0f, boxW, boxH};
    case AdPosition::BottomLeft:
      return Box{0.0f, bottom, boxW, boxH};
    case AdPosition::BottomRight:
      return Box{right, bottom, boxW, boxH};
    case AdPosition::Center:
      break;
  }
  // A centred banner has no background box, so onGui draws nothing for it.
  return std::nullopt;
}

void BannerUnit::onGui() {
  if (!isBannerBGShow || !tex) return;
  Gui* gui = Gui::of(engine());
  if (!gui) return;
  // The box is worked out on each pass, so a changed position, padding or screen size takes effect
  // at the next drawing.
  auto box = backgroundRect(_BannerPostions, width, height, widthPadding, heightPadding,
                            gui->screenWidth(), gui->screenHeight());
  if (box) gui->drawTexture(Rect(box->x, box->y, box->w, box->h), *tex);
}

}  // namespace cl
