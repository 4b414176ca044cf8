#pragma once

#include <vector>

namespace cl {

// Chooses the share of the window's resolution the 3D view is drawn at. A player's choice is
// kept as it is; otherwise the scale follows the measured frame times: down (in proportion to
// the pixels to shed) when frames miss the budget, up a step when they have plenty to spare.
// Frames are judged in windows, by their median, so that one hitch moves nothing.
class RenderScaler {
 public:
  static constexpr float kMinScale = 0.5f;
  static constexpr float kStep = 0.05f;
  static constexpr int kWindow = 30;  // frames per judgement
  // The first judgement of a scene comes sooner: until then every frame may be too slow.
  static constexpr int kFirstWindow = 6;

  // 0: automatic; otherwise the scale, kept within [kMinScale, 1].
  void choose(float scale);
  bool automatic() const { return automatic_; }
  float scale() const { return scale_; }
  // The seconds one frame should take at most (1 / the frame rate aimed at).
  void setBudget(double seconds) { budget_ = seconds; }
  // The busy time of a drawn frame; returns true when the scale changed.
  bool frameTook(double seconds);
  // Starts judging afresh (a scene was loaded: its first frames say nothing of the rest).
  void restart() {
    times_.clear();
    ceiling_ = 1.0f;
    first_ = true;
  }

 private:
  bool automatic_ = true;
  float scale_ = 1.0f;
  float ceiling_ = 1.0f;  // the highest scale worth trying again
  bool first_ = true;     // the next judgement is the scene's first
  double budget_ = 1.0 / 60.0;
  std::vector<double> times_;
};

}  // namespace cl
