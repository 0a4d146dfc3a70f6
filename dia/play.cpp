/*
 * Runs the loop of one game and turns keys into actions on the falling column. Two flags in the
 * game state steer it: falling chooses between a fall step and a new column, and ended stops the
 * loop. The steps run inside RunStep, so a run-time failure is reported with its step number and
 * the loop carries on.
 */
#include "dia/play.h"

#include "dia/column.h"
#include "dia/game_errors.h"
#include "dia/modes.h"
#include "dia/panel.h"
#include "platform/keystroke.h"
#include "services/dialog_box.h"

namespace keltar::dia {

namespace {
constexpr int kPause = 'p', kSound = 's';

void Pause(Machine& m, DiaGameState& g) {
  g.paused = true;
  DrawPauseState(m.display, true);
  // Other keys read here are dropped, ESC included.
  while (m.PollKey().code != kPause) {
  }
  DrawPauseState(m.display, false);
  g.paused = false;
}

void SwitchSound(Machine& m) {
  m.vars.SoundOn = m.vars.SoundOn == 0 ? 1 : 0;
  DrawSoundState(m.display, m.vars.SoundOn != 0);
}

// BREAK / CONTINUE GAME: "n" ends the game, "y" goes on.
void AskBreak(Machine& m, Services& s, DiaGameState& g) {
  s.ShowDialog(dialog::kBreak, dialog::kOpen);
  for (;;) {
    const int code = m.PollKey().code;
    if (code == 'n' || code == 'N') {
      s.ShowDialog(0, dialog::kClose);
      g.ended = true;
      return;
    }
    if (code == 'y' || code == 'Y') {
      s.ShowDialog(0, dialog::kClose);
      return;
    }
  }
}

// The whole drop happens within one key action: the loop relies on FallStep clearing g.falling,
// and a failure on the way is reported as kKey, not kFall.
void QuickDrop(Machine& m, Services& s, DiaGameState& g) {
  while (g.falling) FallStep(m, s, g, true);
}

void ActOnKey(Machine& m, Services& s, DiaGameState& g, int code) {
  Display& d = m.display;
  switch (code) {
    case kPause:
      Pause(m, g);
      break;
    case kSound:
      SwitchSound(m);
      break;
    case key::kEnter:
      QuickDrop(m, s, g);
      break;
    case '4':
    case scan::kLeft:
      MoveColumnLeft(d, g.column);
      break;
    case '6':
    case scan::kRight:
      MoveColumnRight(d, g.column);
      break;
    case key::kSpace:
    case '2':
    case '8':
    case scan::kUp:
    case scan::kDown:
      TurnColumn(d, g.column);
      break;
    case key::kEsc:
      AskBreak(m, s, g);
      break;
    default:
      break;
  }
}
}  // namespace

void PlayDia(Machine& m, Services& s, DiaGameState& g) {
  RunStep(m, Step::kStart, [&] {
    m.SeedRandom();
    m.vars.SoundOn = 1;
    DrawSoundState(m.display, true);
    g.paused = false;
    DrawPauseState(m.display, false);
    g.last_wave_points = 0;
    m.vars.Score = 0;
    m.vars.RoundNumber = 1;
    g.column_count = 0;
    g.ended = false;
    m.display.StandardPalette();
  });
  // The first column comes without AdvanceTaskAtLanding, as the first ARCADE task is already set.
  RunStep(m, Step::kLanding, [&] { SpawnColumn(m, s, g); });
  while (!g.ended) {
    if (g.falling) RunStep(m, Step::kFall, [&] { FallStep(m, s, g, false); });
    // A fall step can end the game; no further column or key may be handled then.
    if (g.ended) break;
    if (!g.falling) {
      RunStep(m, Step::kLanding, [&] {
        AdvanceTaskAtLanding(m, g);
        // Keys typed during the clearing waves must not steer the new column.
        m.FlushKeys();
        SpawnColumn(m, s, g);
      });
      // The new column's first fall step comes before any key: one that
      // cannot fall ends the game however fast the player was.
      continue;
    }
    const int code = m.PollKey().code;
    RunStep(m, Step::kKey, [&] { ActOnKey(m, s, g, code); });
  }
}

}  // namespace keltar::dia
