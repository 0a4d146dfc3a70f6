#pragma once
// The level editor of KELTAR-COBRA. A red square cursor moves from cell to
// cell (columns 0..14, rows 1..13: row 0, where the snake starts, cannot be
// reached); SPACE or ENTER cycles the cell under it through empty, obstacle
// and monster (the first press empties an occupied cell or fills an empty
// one with an obstacle). F2 plays the box as a test play, F3 finds a box by
// number, F4 and F5 step to the next and the previous box, ESC ends. Before
// each of these the editor asks whether to save the changes.
//
// Like the game, the editor reads the drawn board: saving writes "1", "0"
// or "M" for each cell by the colour of its identity pixel (16, 23): 7, 0
// or 14; a cell showing any other colour keeps its byte, and bytes 1..15 of
// the record stay as they were read. A failing write ends the program
// through DISK ERROR with the file unchanged.
#include <string>

namespace keltar {
class Machine;
class Services;
}  // namespace keltar

namespace keltar::cobra {

// Runs the editor on the box of `round` drawn on the screen, whose record
// as read is `record`, until ESC. `round` holds the editor's last round.
void RunEditor(Machine& m, Services& s, int& round, std::string record);

}  // namespace keltar::cobra
