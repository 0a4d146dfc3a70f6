#pragma once
// The box of a round: the thick frame around the playfield and the cells of
// the round's record in the level file "KELTA1-C.PQ" (99 records of 225
// bytes; bytes 16..225 hold the cells, "1" obstacle, "M" monster, anything
// else empty; bytes 1..15 are never drawn). A record beyond the end of the
// file reads as empty cells.
#include <string>

namespace keltar {
class Machine;
class Services;
class Display;
}  // namespace keltar

namespace keltar::cobra {

// What CobraBoard does besides drawing the frame and the board.
enum class BoardMode {
  kWithGamePanel = 1,  // then the game's side panel
  kBoardOnly = 2,      // a lost life, a new game
  kWithEditor = 3,     // the editor's panel, the standard palette, then the editor runs
  kNextRound = 4,      // round + 1 first (at most 99)
};

// Copies the Cobra pieces from the decoded first picture into the store:
// death frames, board frame pieces, board and snake pieces, the letter sheet
// and the border tiles.
void StoreCobraPieces(Display& d);

// The frame of 16-pixel pieces around a box at (x, y), w by h units of 8.
void DrawBoardFrame(Display& d, int x, int y, int w, int h);

// Clamps the round into 1..99 (written back), shows it in the panel's round
// field and draws its cells column pair by column pair from the outside in,
// obstacles in a random one of two looks. Returns the record as read.
std::string DrawRound(Machine& m, int& round);

// The board routine of the game and the editor; seeds the random numbers
// first. The round is clamped into 1..99 and written back. In the editor
// mode it returns when the editor ends, with the editor's last round.
void CobraBoard(Machine& m, Services& s, BoardMode mode, int& round);

}  // namespace keltar::cobra
