// Delay on the real clock through the machine, with the SDL back end's clock
// and sleep (they work without a window): at tempo 5 (Speed 1000,
// TempoFactor 200) 1000 x Delay 0.2 and 100 x Delay 20 must keep their
// nominal pace within 1 % overall, and no wait may end more than 1 ms late.
//
//   keltar_bench --benchmark_filter=Delay
//
// Counters: error_pct is the whole run's deviation from its nominal length,
// max_late_ms the latest any single wait ended after its deadline,
// late_waits how many ended more than 1 ms late, restarts how often the
// program had fallen so far behind (it was not scheduled) that the pace
// restarted. The waits can be no more punctual than the system's timer
// wake-ups: on a busy or virtual machine those alone can be late by
// milliseconds now and then.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/delay_pace.h"
#include "machine/machine.h"
#include "platform/console_font.h"
#include "platform/sdl_platform.h"

namespace keltar {
namespace {

void BM_DelayOnRealClock(benchmark::State& state) {
  const double n = double(state.range(0)) / 10;
  const int count = int(state.range(1));
  SdlPlatform platform;
  Font font;
  auto machine = std::make_unique<Machine>(platform, font);
  machine->Speed = 1000;
  machine->TempoFactor = machine->Speed / 5;
  const double step = n * machine->TempoFactor / (60.0 * machine->Speed);

  double error = 0, max_late = 0;
  int late_waits = 0, restarts = 0;
  std::vector<double> lateness;
  for (auto _ : state) {
    const double t0 = platform.Now();
    DelayDeadlines deadlines(t0);
    for (int i = 1; i <= count; ++i) {
      const double deadline = deadlines.Next(platform.Now(), step);
      machine->Delay(n);
      const double late = platform.Now() - deadline;
      max_late = std::max(max_late, late);
      lateness.push_back(late);
      if (late > 0.001) ++late_waits;
    }
    restarts += deadlines.restarts();
    const double nominal = count * step;
    error = std::max(error, std::abs(platform.Now() - t0 - nominal) / nominal);
  }
  state.counters["nominal_ms"] = count * step * 1e3;
  state.counters["error_pct"] = error * 100;
  state.counters["max_late_ms"] = max_late * 1e3;
  state.counters["p99_late_ms"] = Percentile(lateness, 0.99) * 1e3;
  state.counters["late_waits"] = late_waits;
  state.counters["restarts"] = restarts;
  state.counters["within_limits"] = (error <= 0.01 && max_late <= 0.001) ? 1 : 0;
}
// Arguments: n in tenths, number of waits.
BENCHMARK(BM_DelayOnRealClock)
    ->ArgNames({"n_tenths", "waits"})
    ->Args({2, 1000})
    ->Args({200, 100})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// For comparison: how late the system's own timer wakes a thread that
// sleeps 1/1500 s (the length of Delay 0.2 at tempo 5) to an absolute time,
// without any of keltar in between.
void BM_SystemTimerLateness(benchmark::State& state) {
  std::vector<double> lateness;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      const double t = MonotonicSeconds() + 1.0 / 1500;
      timespec ts{time_t(t), long((t - double(time_t(t))) * 1e9)};
      clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
      lateness.push_back(MonotonicSeconds() - t);
    }
  }
  state.counters["p50_late_ms"] = Percentile(lateness, 0.5) * 1e3;
  state.counters["p99_late_ms"] = Percentile(lateness, 0.99) * 1e3;
  state.counters["max_late_ms"] = Percentile(lateness, 1.0) * 1e3;
}
BENCHMARK(BM_SystemTimerLateness)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace keltar
