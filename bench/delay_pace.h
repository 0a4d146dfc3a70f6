#pragma once
// What the Delay benches (native and web) measure a run of waits against:
// the deadline of each wait as the machine keeps it, a fixed step after the
// previous one unless the program fell more than 5 ms behind (then the pace
// restarts from the wait's start, and that wait counts as a restart).
#include <algorithm>
#include <cstddef>
#include <vector>

namespace keltar {

class DelayDeadlines {
 public:
  explicit DelayDeadlines(double t0) : deadline_(t0) {}
  // The deadline of the wait that starts at `start` and lasts `step`.
  double Next(double start, double step) {
    if (start - deadline_ > 0.005) {
      deadline_ = start;
      ++restarts_;
    }
    deadline_ += step;
    return deadline_;
  }
  int restarts() const { return restarts_; }

 private:
  double deadline_;
  int restarts_ = 0;
};

inline double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::size_t(q * double(v.size() - 1))];
}

}  // namespace keltar
