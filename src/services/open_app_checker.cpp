/*
 * An opening panel records which of four banners are up, joins the list shared by the panels and
 * hides those banners. A closing panel leaves the list and hands its record to the panel opened
 * last, or shows the banners again when no other is open.
 */
#include "services/open_app_checker.h"

#include "platform/engine/reflection.h"
#include "services/ads_controller.h"

namespace cl {

void OpenAppChecker::reflect(TypeBuilder<OpenAppChecker>& t) {
  t.field("isBannerShow", &OpenAppChecker::isBannerShow)
      .field("isBannerNativeShow", &OpenAppChecker::isBannerNativeShow)
      .field("isBannerCPShow", &OpenAppChecker::isBannerCPShow)
      .field("isBannerNativeCPShow", &OpenAppChecker::isBannerNativeCPShow);
}

void OpenAppChecker::onEnable() {
  AdsController* ads = AdsController::Instance(engine());
  if (!ads) return;
  // The four states are read before the first hide, as they are the record of what to bring back.
  isBannerShow = ads->IsBannerShow();
  isBannerNativeShow = ads->IsNativeBannerShow();
  isBannerCPShow = ads->isBannerCPShowing;
  isBannerNativeCPShow = ads->isBannerNativeCPShowing;
  AdsController::isAnyAdShowing = true;
  open_->push_back(Ref<OpenAppChecker>(this));
  if (isBannerShow) ads->HideBanner();
  if (isBannerNativeShow) ads->HideBannerNative();
  if (isBannerCPShow) ads->HideBannerCp();
  if (isBannerNativeCPShow) ads->HideCPNative();
}

void OpenAppChecker::onDisable() {
  // Dead references go too, so that back() below refers to a live panel.
  std::erase_if(open_.get(),
                [this](const Ref<OpenAppChecker>& c) { return !c || c.get() == this; });
  if (!open_->empty()) {
    // Another full-screen panel is still up: it brings back what this one hid.
    OpenAppChecker& last = *open_->back().get();
    // Merged, not assigned: if A hid the banner, B opened later and recorded false. When A closes
    // first, false or true gives true, and B brings the banner back.
    last.isBannerShow = last.isBannerShow || isBannerShow;
    last.isBannerNativeShow = last.isBannerNativeShow || isBannerNativeShow;
    last.isBannerCPShow = last.isBannerCPShow || isBannerCPShow;
    last.isBannerNativeCPShow = last.isBannerNativeCPShow || isBannerNativeCPShow;
    return;
  }
  // Cleared before the controller is looked up, so the flag does not stay set when there is none.
  AdsController::isAnyAdShowing = false;
  AdsController* ads = AdsController::existing(engine());
  if (!ads) return;
  // The native banner goes first so that the next test sees its result: while it is up, the plain
  // banner stays hidden.
  if (isBannerNativeShow) ads->ShowBannerNative();
  if (isBannerShow && !ads->IsNativeBannerShow()) ads->ShowBanner();
  if (isBannerCPShow) ads->ShowBannerCp();
  if (isBannerNativeCPShow) ads->ShowCPNative();
}

}  // namespace cl
