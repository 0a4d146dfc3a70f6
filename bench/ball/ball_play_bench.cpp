// ball_play_bench: keltar in its real window with the observer of
// bench/observed_platform.h, for bench/ball_play.sh. Besides the observer's
// lines it writes
//
//   run STEPS SECONDS   each run of the snake's head one cell a pass (no pass
//                       without a step in between): its steps and their time
//                       on the real clock
//
// The head is followed in the machine's segment tables at every keyboard poll
// and wait (so within one pass of the play loop), and its moves are timed
// there. Run it in a run directory holding the data files, like keltar.
#include <cstdio>
#include <cstdlib>

#include "ball/layout.h"
#include "bench/observed_platform.h"

namespace {

using keltar::Machine;

// A step of the play loop is nominally Delay 20: 1/15 s at tempo 5. A gap of
// more than one and a half of that ends a run.
constexpr double kRunBreak = 1.5 / 15;

class BallObserver : public keltar::bench::ObservedPlatform {
 private:
  // The Ball screen: the box's top-left frame corner as the store holds it,
  // and the panel's grey at its top right.
  bool Playing(const Machine& m) const override {
    const keltar::Display& d = m.display;
    const keltar::ball::Point corner = keltar::ball::kFrameTopLeft;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (d.ReadPixel(x, y) != d.ReadPixel(corner.x + x, corner.y + y)) return false;
    return d.ReadPixel(630, 450) == keltar::ball::kPanelColour;
  }
  void Follow(const Machine& m, double now) override {
    const int x = m.tables.segment_x[1], y = m.tables.segment_y[1];
    if (x == last_x_ && y == last_y_) return;
    const int moved = std::abs(x - last_x_) + std::abs(y - last_y_);
    if (moved == keltar::ball::kCellSize && now - last_move_ < kRunBreak) {
      if (steps_ == 0) run_start_ = last_move_;
      ++steps_;
      run_end_ = now;
    } else {
      Left();
    }
    last_x_ = x;
    last_y_ = y;
    last_move_ = now;
  }
  // Ends the run being timed.
  void Left() override {
    if (steps_ >= 3) std::fprintf(stderr, "run %d %.6f\n", steps_, run_end_ - run_start_);
    steps_ = 0;
  }

  int last_x_ = -1, last_y_ = -1;
  double last_move_ = -1e9, run_start_ = 0, run_end_ = 0;
  int steps_ = 0;
};

}  // namespace

int main() {
  BallObserver platform;
  return keltar::bench::RunObserved(platform, "ball_play_bench");
}
