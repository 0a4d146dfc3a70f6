/*
 * Plays out a landing in waves: find the runs, burst them, let balls fall, pay the points. The
 * screen is the only record of the well, so drawing the empty tile is what removes a ball, and
 * each wave scans what the last one left. Within a wave g.matches carries the cells from scan to
 * burst, and g.last_wave_points hands the amount to AddPoints.
 */
#include "dia/removal.h"

#include <algorithm>
#include <string>

#include "dia/game_errors.h"
#include "dia/layout.h"
#include "dia/matching.h"
#include "dia/panel.h"
#include "dia/probes.h"
#include "display/large_letters.h"
#include "platform/number_rules.h"
#include "services/sound_effects.h"

namespace keltar::dia {

namespace {
constexpr int kPointsPerBall = 10;
constexpr int kTaskPoints = 300;
constexpr double kBurstDelay = 0.2;  // per frame and entry
constexpr double kSlideDelay = 0.3;  // per line the points slide

void Burst(Machine& m, Services& s, DiaGameState& g) {
  Display& d = m.display;
  const int count = g.matches.Count();
  // Each frame goes over all entries before the next one starts, so the balls burst together; 3
  // entries make 39 delays.
  for (int f = 0; f < kFrames; ++f) {
    for (int i = 1; i <= count; ++i) {
      const MatchEntry& e = g.matches.Entry(i);
      d.CopyBlock(kCell * f, kFrameStoreY, e.x, e.y, kCellBytes, kCell);
      m.Delay(kBurstDelay);
      s.PlayEffect(effect::kFallingBlip);
    }
  }
  for (int i = 1; i <= count; ++i) {
    const MatchEntry& e = g.matches.Entry(i);
    d.CopyBlock(kEmptyStoreX, kEmptyStoreY, e.x, e.y, kCellBytes, kCell);
    s.PlayEffect(effect::kFallingBlip);
  }
}
}  // namespace

bool FallingPass(Display& d) {
  bool moved = false;
  for (int c = 0; c < kColumns; ++c) {
    // Going upwards moves a stack as one: once row 15 has dropped, row 14 finds the cell below it
    // empty.
    for (int r = kRows - 2; r >= 0; --r) {
      if (CellColour(d, c, r) != 0 && CellColour(d, c, r + 1) == 0) {
        d.CopyBlock(CellX(c), CellY(r), CellX(c), CellY(r + 1), kCellBytes, kCell);
        d.CopyBlock(kEmptyStoreX, kEmptyStoreY, CellX(c), CellY(r), kCellBytes, kCell);
        moved = true;
      }
    }
  }
  return moved;
}

WaveResult RunWave(Machine& m, Services& s, DiaGameState& g) {
  WaveResult w;
  g.matches.Clear();
  const ScanResult scan = FindMatches(m.display, g.task);
  // Each append is its own step, so a failed one loses just that entry; the points count what the
  // list holds.
  for (const MatchEntry& e : scan.entries)
    RunStep(m, Step::kRecordEntry, [&] { g.matches.Append(e.x, e.y); });
  w.task_done = scan.task_done;
  w.entries = g.matches.Count();
  const bool arcade = g.mode == DiaMode::kArcade;
  if (w.entries > 0) {
    RunStep(m, Step::kBurst, [&] {
      Burst(m, s, g);
      if (arcade && w.task_done) {
        --g.task.TasksLeft;
        DrawTasksLeft(m.display, g.task.TasksLeft);
      }
    });
  }
  RunStep(m, Step::kLetBallsFall, [&] {
    while (FallingPass(m.display)) w.moved = true;
  });
  g.last_wave_points = kPointsPerBall * w.entries;
  if (w.entries > 0) RunStep(m, Step::kWavePoints, [&] { AddPoints(m, g); });
  // The bonus slides down separately: a task met with 3 balls pays 30, then 300.
  if (w.task_done && arcade) {
    g.last_wave_points = kTaskPoints;
    RunStep(m, Step::kTaskPoints, [&] { AddPoints(m, g); });
  }
  g.matches.Clear();
  return w;
}

// New runs can arise only where balls have moved, so a wave without movement is the last.
void ClearMatches(Machine& m, Services& s, DiaGameState& g) {
  while (RunWave(m, s, g).moved) {
  }
}

void AddPoints(Machine& m, DiaGameState& g) {
  Display& d = m.display;
  const std::string text = NumberText(g.last_wave_points);
  const int length = int(text.size());
  // A character is 16 pixels or 2 bytes wide: for 30 with its leading blank, length is 3, left is
  // 360, and the digits take 4 bytes from x 376.
  const int left = kPointsRight - 16 * length;
  const int digits_x = left + 16;  // the digits without the leading blank
  const int digit_bytes = 2 * length - 2;
  DrawLabel(d, text, left, kPointsTopY);
  d.CopyBlock(digits_x, kPointsTopY, kDigitsStoreX, kDigitsStoreY, digit_bytes, 16);
  for (int i = 1; i <= kSlideSteps; ++i) {
    m.Delay(kSlideDelay);
    m.PollKey();  // keys typed meanwhile are dropped
    // Background covers the top two lines of the digits' last place before they are drawn one line
    // lower; otherwise they would leave a trail.
    d.CopyBlock(kPanelBackgroundX, kPanelBackgroundY, digits_x, kPointsTopY + i - 1, digit_bytes,
                2);
    d.CopyBlock(kDigitsStoreX, kDigitsStoreY, digits_x, kPointsTopY + i, digit_bytes, 16);
  }
  m.vars.Score += g.last_wave_points;
  // The score's leading blank clears nothing (the score only grows and
  // covers the points below it), so it is left out where it would fall on
  // the frames left of the box; a score too long for x 407 starts at the
  // box's inside.
  std::string score = NumberText(m.vars.Score);
  // Six digits and the blank would start at 296, so the blank goes and the text starts at 312.
  if (kPointsRight - 16 * int(score.size()) < kPointsInsideX) score = Digits(m.vars.Score);
  DrawLabel(d, score, std::max(kPointsRight - 16 * int(score.size()), kPointsInsideX), kScoreY);
}

}  // namespace keltar::dia
