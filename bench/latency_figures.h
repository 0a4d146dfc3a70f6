#pragma once
// The figures the latency benchmarks print: the median, the 99th percentile
// and the worst of a list of times.
#include <algorithm>
#include <string>
#include <vector>

namespace keltar::bench {

struct LatencyFigures {
  double median = 0, p99 = 0, worst = 0;
};

inline LatencyFigures Figures(std::vector<double> times) {
  if (times.empty()) return {};
  std::sort(times.begin(), times.end());
  const auto at = [&](double q) {
    return times[std::min(times.size() - 1, std::size_t(q * double(times.size())))];
  };
  return {at(0.5), at(0.99), times.back()};
}

}  // namespace keltar::bench
