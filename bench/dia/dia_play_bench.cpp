// dia_play_bench: keltar in its real window with the observer of
// bench/observed_platform.h, for bench/dia_play.sh. Besides the observer's
// lines it writes
//
//   spawn T                   a new column starts to fall
//   fall STEPS SECONDS FROM TO  each uninterrupted fall of a column in the
//                             middle column of the well: its 2-pixel steps,
//                             their time on the real clock, and the top edge
//                             it fell from and to
//
// The falling column is followed by the first coloured line in the centre
// pixel column of the middle well column (x 164), read from display memory
// at every keyboard poll and wait, so each step is seen within one pass of
// the loop. Run it in a run directory holding the data files, like keltar.
#include <cstdio>

#include "bench/observed_platform.h"

namespace {

using keltar::Machine;

constexpr int kProbeX = 164;  // centre of well column 5
constexpr int kSpawnY = 24, kFloorY = 455;
constexpr int kStep = 2;

class DiaObserver : public keltar::bench::ObservedPlatform {
 private:
  // The Dia screen: the well's left frame edge and the grey panel beside it.
  bool Playing(const Machine& m) const override {
    return m.display.ReadPixel(28, 200) != 0 && m.display.ReadPixel(302, 200) == 8 &&
           m.display.ReadPixel(302, 470) == 0;
  }
  // The top edge of what stands highest in the middle column below the spawn row's top.
  static int TopEdge(const Machine& m) {
    for (int y = kSpawnY; y <= kFloorY; ++y)
      if (m.display.ReadPixel(kProbeX, y) != 0) return y;
    return -1;
  }
  void Follow(const Machine& m, double now) override {
    const int top = TopEdge(m);
    if (top == last_top_) return;
    if (top == last_top_ + kStep) {
      if (fall_steps_ == 0) {
        fall_start_ = last_change_;
        fall_from_ = last_top_;
        if (fall_from_ <= kSpawnY + 3) std::fprintf(stderr, "spawn %.3f\n", now);
      }
      ++fall_steps_;
      fall_end_ = now;
    } else {
      EndFall();
    }
    last_top_ = top;
    last_change_ = now;
  }
  void Left() override { fall_steps_ = 0; }
  void EndFall() {
    if (fall_steps_ >= 10)
      std::fprintf(stderr, "fall %d %.6f %d %d\n", fall_steps_, fall_end_ - fall_start_, fall_from_,
                   last_top_);
    fall_steps_ = 0;
  }

  int last_top_ = -100;
  double last_change_ = 0;
  int fall_steps_ = 0, fall_from_ = 0;
  double fall_start_ = 0, fall_end_ = 0;
};

}  // namespace

int main() {
  DiaObserver platform;
  return keltar::bench::RunObserved(platform, "dia_play_bench");
}
