#pragma once

#include "platform/engine/field_codecs.h"
#include "platform/ui/unit_interval.h"

namespace cl {

// Scene data sets a unit interval like any float; it keeps itself in [0, 1].
template <>
struct FieldCodec<UnitInterval> {
  static constexpr FieldKind kind = FieldKind::Float;
  static bool read(UnitInterval& out, const Json& j, FieldReader& r) {
    float v = 0.0f;
    if (!detail::readFloat(v, j, r)) return false;
    out.set(v);
    return true;
  }
  static Json write(const UnitInterval& v) { return v.get(); }
};

}  // namespace cl
