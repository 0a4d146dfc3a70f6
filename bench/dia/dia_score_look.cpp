// dia_score_look: the KELTAR-DIA screen in its real window with the points
// of a wave (30) sliding down the points box into a given score, which then
// stands at the box's foot until the window is closed; for looking at the
// score and the frames beside it (bench/dia_score_look.sh takes screenshots
// and reads their pixels).
//
//   dia_score_look SCORE_BEFORE      (in a run directory holding the data files)
#include <cstdio>
#include <cstdlib>

#include "bench/bench_font.h"
#include "dia/removal.h"
#include "dia/well.h"
#include "platform/program_exit.h"
#include "platform/sdl_platform.h"
#include "shell/menu_setup.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dia_score_look SCORE_BEFORE\n");
    return 2;
  }
  auto font = keltar::bench::BenchFont("dia_score_look");
  if (!font) return 1;
  keltar::SdlPlatform sdl;
  if (!sdl.OpenDisplay()) {
    std::fprintf(stderr, "dia_score_look: no window\n");
    return 1;
  }
  keltar::Machine m(sdl, *font, ".");
  try {
    keltar::MainMenuSetup(m, keltar::CreditLine());  // leaves the frame tiles in the store
    keltar::dia::DiaGameState g(keltar::dia::DiaMode::kMammut);
    keltar::dia::BuildDiaScreen(m, g.mode);
    m.display.StandardPalette();
    m.vars.Score = std::atoi(argv[1]);
    g.last_wave_points = 30;
    keltar::dia::AddPoints(m, g);
    std::printf("score %d\n", m.vars.Score);
    std::fflush(stdout);
    for (;;) m.PollKey();
  } catch (const keltar::ProgramExit& e) {
    return e.status;
  }
}
