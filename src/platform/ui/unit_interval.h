#pragma once

#include "platform/engine/reflection.h"

namespace cl {

// A float kept in [0, 1] however it is set: by code, by scene data or by the console.
class UnitInterval {
 public:
  UnitInterval(float v = 0.0f) { set(v); }
  float get() const { return value_; }
  void set(float v) { value_ = v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f; }  // NaN reads as 0
  operator float() const { return value_; }

 private:
  float value_ = 0.0f;
};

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
