#pragma once
// Where ARCADE and MAMMUT differ. ARCADE shows a task in the mode box (three
// balls of one colour in one direction); each wave holding it counts the
// task down and pays 300 points, and a landing with no task left sets the
// next one and raises the round. The tasks run through the four directions
// for each colour in turn, colours 1 to 6, 24 tasks in a cycle, and each
// cycle the quota of waves per task rises by 5. MAMMUT has no task; its round
// rises with the 5th, 9th, 13th ... column.
#include "dia/dia_game.h"
#include "machine/machine.h"

namespace keltar::dia {

// Every ARCADE game starts its cycle from the beginning: five waves for the
// first task, which is horizontal in colour 1. Nothing is drawn.
void ResetTask(Task& t);

// The next task of the cycle, drawn into the mode box: the tasks left
// (" 5 X " at (480, 140)) and the three task balls in the box
// x 488..560, y 200..272.
void SetTask(Display& d, Task& t);

// After a landing in ARCADE: when TasksLeft is 0 or below (two waves of one
// landing may both count it down) the task is met, TasksLeft is refilled
// from the quota, the next task is set and the round rises.
void AdvanceTaskAtLanding(Machine& m, DiaGameState& g);

// At each new column in MAMMUT: every 4th column after the first raises the
// round.
void CountColumn(Machine& m, DiaGameState& g);

}  // namespace keltar::dia
