// replay_bench: how fast the recorded games replay headless. For each
// recording given (default: the suite in tests/demos) it replays the game as
// `keltar --play FILE --headless` does and prints the game time replayed
// (the run's own clock), the wall time it took and their ratio; at the end
// the totals and the process's peak memory (VmHWM).
//
//   build/bench/replay_bench [--repeat N] [FILE.rec ...]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_font.h"
#include "platform/headless_platform.h"
#include "shell/recorded_run.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  int repeat = 3;
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--repeat" && i + 1 < argc) {
      repeat = std::max(1, std::atoi(argv[++i]));
    } else {
      files.emplace_back(a);
    }
  }
  if (files.empty()) {
    for (const auto& f : fs::directory_iterator(KELTAR_DEMOS_DIR))
      if (f.path().extension() == ".rec") files.push_back(f.path());
    std::sort(files.begin(), files.end());
  }
  const auto font = keltar::bench::BenchFont("replay_bench");
  if (!font) return 1;
  double game_total = 0, wall_total = 0;
  std::printf("%-40s %10s %10s %10s\n", "recording", "game s", "wall ms", "x real");
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto recording = keltar::ParseRecording(text.str(), &error);
    if (!recording) {
      std::fprintf(stderr, "replay_bench: %s: %s\n", f.c_str(), error.c_str());
      return 1;
    }
    // The best of the repeats: the least disturbed by the rest of the machine.
    double best = 1e9, game = 0;
    for (int r = 0; r < repeat; ++r) {
      keltar::ScratchDataCopy scratch;
      if (!scratch.Make(KELTAR_DATA_DIR, &error, &*recording)) {
        std::fprintf(stderr, "replay_bench: %s\n", error.c_str());
        return 1;
      }
      keltar::HeadlessPlatform platform;
      const auto t0 = std::chrono::steady_clock::now();
      const auto o = keltar::ReplayKeltar(platform, *font, scratch.path(), *recording);
      const double wall =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      best = std::min(best, wall);
      game = o.seconds;
    }
    game_total += game;
    wall_total += best;
    std::printf("%-40s %10.1f %10.2f %10.0f\n", f.filename().c_str(), game, best * 1e3,
                game / best);
  }
  std::printf("%-40s %10.1f %10.2f %10.0f\n", "all", game_total, wall_total * 1e3,
              game_total / wall_total);
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) std::printf("peak memory %s\n", line.c_str() + 6);
  }
  return 0;
}
