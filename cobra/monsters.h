#pragma once
// The monsters of a box stand where the level put them; each cycles through
// the frames 1..7 and back (phases 1..11) from a random starting phase. The
// game learns where they are from the drawn board: the monster table
// (monster_x/y/phase of the working tables, entries 1..300) holds the cells
// the last count found, bottom row first, left to right.
namespace keltar {
class Machine;
}

namespace keltar::cobra {

// Every entry of the table gets a random phase 1..6; at the start of a game.
void InitMonsterPhases(Machine& m);

// Finds the monsters on the board (colour 14 at the tile-relative pixel
// (16, 22)), fills the table and returns their number. The phases stay
// with the entry numbers, so a monster may take over another's phase.
int CountMonsters(Machine& m);

// One animation step: on every fifth call of the whole program (the divider
// is shared and never reset) entries 1..monsters_left turn on one phase and
// are drawn.
void StepMonsterAnimation(Machine& m, int monsters_left);

}  // namespace keltar::cobra
