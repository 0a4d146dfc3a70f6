// Delay on the page's clock through the machine and the web back end: at
// tempo 5 (Speed 1000, TempoFactor 200) 1000 x Delay 0.2 and 500 x Delay 20,
// each run's deviation from its nominal length and how late single waits
// ended (worst, 99th percentile, median), and how often the pace restarted
// because the program had fallen more than 5 ms behind. The figures go to
// the page as window.keltarDelay (bench/web_figures.mjs reads them).
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/delay_pace.h"
#include "machine/machine.h"
#include "platform/console_font.h"
#include "platform/web_platform.h"

// clang-format off
EM_JS(void, keltar_bench_report, (const char* json), {
  window.keltarDelay = JSON.parse(UTF8ToString(json));
});
// clang-format on

namespace {

std::string Run(keltar::WebPlatform& platform, keltar::Machine& machine, double n, int count) {
  const double step = n * machine.TempoFactor / (60.0 * machine.Speed);
  std::vector<double> lateness;
  const double t0 = platform.Now();
  keltar::DelayDeadlines deadlines(t0);
  for (int i = 1; i <= count; ++i) {
    const double deadline = deadlines.Next(platform.Now(), step);
    machine.Delay(n);
    lateness.push_back(platform.Now() - deadline);
  }
  const double nominal = count * step;
  const double error = std::abs(platform.Now() - t0 - nominal) / nominal;
  char buf[400];
  std::snprintf(buf, sizeof buf,
                "{\"n\":%g,\"waits\":%d,\"nominal_ms\":%.1f,\"error_pct\":%.3f,"
                "\"max_late_ms\":%.2f,\"p99_late_ms\":%.2f,\"median_late_ms\":%.2f,"
                "\"restarts\":%d}",
                n, count, nominal * 1e3, error * 100, keltar::Percentile(lateness, 1.0) * 1e3,
                keltar::Percentile(lateness, 0.99) * 1e3, keltar::Percentile(lateness, 0.5) * 1e3,
                deadlines.restarts());
  return buf;
}

}  // namespace

int main() {
  keltar::WebPlatform platform;
  keltar::Font font;
  auto machine = std::make_unique<keltar::Machine>(platform, font);
  machine->Speed = 1000;
  machine->TempoFactor = machine->Speed / 5;
  const std::string json =
      "[" + Run(platform, *machine, 0.2, 1000) + "," + Run(platform, *machine, 20, 500) + "]";
  keltar_bench_report(json.c_str());
  return 0;
}
