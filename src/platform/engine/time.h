#pragma once

#include <chrono>
#include <cstdint>

namespace cl {

// Source of real (wall) time in seconds. Injected: real for play, manual for tests and the console.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double now() const = 0;
};

class RealClock final : public Clock {
 public:
  RealClock() : start_(std::chrono::steady_clock::now()) {}
  double now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

class ManualClock final : public Clock {
 public:
  double now() const override { return now_; }
  void advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0.0;
};

// The frame's view of time. Scaled values stand still while timeScale is 0.
struct Time {
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaxDeltaTime = 1.0f / 3.0f;  // longer hitches are cut to keep physics sane

  float deltaTime = 0.0f;          // scaled; the fixed step while physics handlers run
  float unscaledDeltaTime = 0.0f;  // unscaled, clamped like deltaTime
  float fixedDeltaTime = kFixedDeltaTime;
  float timeScale = 1.0f;
  double time = 0.0;                  // scaled seconds since start
  double unscaledTime = 0.0;          // unscaled seconds since start (clamped frames)
  double realtimeSinceStartup = 0.0;  // wall seconds since start
  double fixedTime = 0.0;             // scaled time of the last physics step
  std::uint64_t frameCount = 0;
  bool inPhysicsStep = false;
};

}  // namespace cl
