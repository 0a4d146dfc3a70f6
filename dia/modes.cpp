/*
 * Moves the ARCADE task cycle and the MAMMUT column count forward, raising the round as they go.
 * ResetTask prepares the state from which SetTask steps to the first task; AdvanceTaskAtLanding
 * calls SetTask again once TasksLeft is used up.
 */
#include "dia/modes.h"

#include <array>

#include "dia/layout.h"
#include "dia/panel.h"
#include "dia/probes.h"

namespace keltar::dia {

namespace {
constexpr int kTasksPerCycle = 24;
constexpr int kQuotaRise = 5;
constexpr int kFirstQuota = 5;
constexpr int kColumnsPerRound = 4;

struct Position {
  int x, y;
};
// The three task balls by direction (index 1..4).
constexpr std::array<std::array<Position, 3>, 5> kTaskBalls = {{
    {},
    {{{488, 224}, {512, 224}, {536, 224}}},  // horizontal
    {{{512, 200}, {512, 224}, {512, 248}}},  // vertical
    {{{488, 248}, {512, 224}, {536, 200}}},  // rising diagonal
    {{{488, 200}, {512, 224}, {536, 248}}},  // falling diagonal
}};
}  // namespace

// With direction kNone the first SetTask steps to horizontal and keeps colour 1; it also fills in
// TaskQuota.
void ResetTask(Task& t) {
  t.TasksLeft = kFirstQuota;
  t.TaskDirection = direction::kNone;
  t.TaskColour = 1;
  t.TaskCounter = 0;
}

void SetTask(Display& d, Task& t) {
  // The 25th task opens a new cycle. TasksLeft must hold the old quota on entry, so that 5 becomes
  // 10.
  if (++t.TaskCounter > kTasksPerCycle) {
    t.TaskCounter = 1;
    t.TasksLeft += kQuotaRise;
  }
  if (++t.TaskDirection == direction::kFalling + 1) {
    t.TaskDirection = direction::kHorizontal;
    if (++t.TaskColour > kColours) t.TaskColour = 1;
  }
  t.TaskQuota = t.TasksLeft;
  DrawTasksLeft(d, t.TasksLeft);
  d.FillBox(kTaskBoxX1, kTaskBoxY1, kTaskBoxX2, kTaskBoxY2, kPanelColour);
  for (const Position& p : kTaskBalls[std::size_t(t.TaskDirection)])
    d.CopyBlock(BallStoreX(t.TaskColour), kTaskBallStoreY, p.x, p.y, kCellBytes, kCell);
  t.TaskPixel = std::int16_t(kBallCentreColour[std::size_t(t.TaskColour)]);
}

void AdvanceTaskAtLanding(Machine& m, DiaGameState& g) {
  if (g.mode != DiaMode::kArcade || g.task.TasksLeft > 0) return;
  // TasksLeft may be below 0 here, and SetTask builds the new quota from it, so the refill comes
  // first.
  g.task.TasksLeft = g.task.TaskQuota;
  SetTask(m.display, g.task);
  ++m.vars.RoundNumber;
  DrawRound(m.display, m.vars.RoundNumber);
}

void CountColumn(Machine& m, DiaGameState& g) {
  if (g.mode != DiaMode::kMammut) return;
  if (++g.column_count > kColumnsPerRound) {
    g.column_count = 1;
    ++m.vars.RoundNumber;
    DrawRound(m.display, m.vars.RoundNumber);
  }
}

}  // namespace keltar::dia
