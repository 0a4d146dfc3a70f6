#pragma once
// One game of KELTAR-BALL, from the first round to the highscore table or a
// break, or the editor's test play of one box.
//
// A round: the box's free cells size the round (bombs, snake length, number
// of snakes); the snakes come in one after the other at the top-left cell
// and are steered with the arrow keys (or 2, 4, 6, 8) until they come to
// rest; Enter or space drops a bomb, s switches the clicks, ESC asks whether
// the game goes on. A snake that comes to rest in the top row costs a life
// and the round starts again from its layout. When all snakes are placed,
// the free cells are points and the next round follows.
//
// Expects the Ball pieces in the store, the level file open on channel 1,
// and RoundNumber and PlayMode set (the submenu or the editor arranges it).
#include <cstdint>

#include "ball/ball_game.h"
#include "machine/machine.h"
#include "services/services.h"

namespace keltar::ball {

struct RoundSizing {
  int bombs;         // carried bombs (half, rounded halves to even) plus new ones, at most 20
  int snake_length;  // 6, 10, 15 or 20
  int snakes_left;   // the round plays one snake fewer
};

// How a round with `free_cells` empty cells is played, with `carried_bombs`
// left from the round before.
RoundSizing SizeRound(int free_cells, int round, int carried_bombs);

// test_play: the editor's test of the box RoundNumber; it ends after the
// round, after a lost life or at ESC, without the highscore table.
void PlayBall(Machine& m, Services& s, BallSession& session, bool test_play);

}  // namespace keltar::ball
