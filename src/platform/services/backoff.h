#pragma once

#include <algorithm>

namespace cl {

// Waits between retries of an upload: doubling from `first` up to `longest` seconds.
class Backoff {
 public:
  Backoff(double first, double longest) : first_(first), longest_(longest), next_(first) {}

  // The wait before the next try; each call doubles the one after.
  double next() {
    double wait = next_;
    next_ = std::min(longest_, next_ * 2.0);
    ++failures_;
    return wait;
  }
  void reset() {
    next_ = first_;
    failures_ = 0;
  }
  // Tries that failed since the last success.
  int failures() const { return failures_; }

 private:
  double first_, longest_, next_;
  int failures_ = 0;
};

}  // namespace cl
