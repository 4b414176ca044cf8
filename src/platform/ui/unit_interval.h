#pragma once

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

}  // namespace cl
