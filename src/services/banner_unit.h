#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/assets.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"
#include "platform/render/texture.h"
#include "platform/services/ad_types.h"

namespace cl {

class BannerView;

// What the banner and the medium-rectangle units share: the banner view, made at the first
// load and kept for the run, shown and hidden any number of times, its events with their log
// lines, and the background texture drawn behind it (in the immediate-mode GUI) while it shows.
class BannerUnit : public Behaviour {
 public:
  std::string _adUnitId;
  AdPosition _BannerPostions = AdPosition::Top;
  std::shared_ptr<BannerView> _bannerView;
  AssetRef<Texture> tex;
  bool isBannerBGShow = false;
  float height = 0.0f;  // the view's size, in the background's unit (below)
  float width = 0.0f;
  float heightPadding = 15.0f;
  float widthPadding = 30.0f;
  bool IsBannerShow = false;

  void LoadAd();
  void ShowAd();
  void HideAd();
  // The view's size in pixels over the screen's dots per inch, times 240.
  void GetBannerHeightWidth();
  bool IsBannerShowing() const { return IsBannerShow; }
  void BannerBG(bool flag) { isBannerBGShow = flag; }
  void onGui() override;

  // Where the background goes on a screen `w` by `h` pixels (origin top left); none at Center.
  struct Box {
    float x, y, w, h;
  };
  static std::optional<Box> backgroundRect(AdPosition position, float width, float height,
                                           float widthPadding, float heightPadding, int w, int h);

 protected:
  BannerUnit(AdKind kind, std::string adUnitId) : _adUnitId(std::move(adUnitId)), kind_(kind) {}
  // The shared fields and operations, for each unit's reflect (instantiated in the source).
  template <class U>
  static void reflectBanner(TypeBuilder<U>& t);

 private:
  void createView();
  AdKind kind_;
};

}  // namespace cl
