#pragma once

#include "services/banner_unit.h"

namespace cl {

// The medium-rectangle unit (the "native" banner of the panels).
class NativeBannerViewController : public BannerUnit {
 public:
  NativeBannerViewController();
  static void reflect(TypeBuilder<NativeBannerViewController>& t);
};

}  // namespace cl
