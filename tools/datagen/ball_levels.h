#pragma once
// The 99 boxes of the Ball game.
#include <string>
#include <vector>

namespace keltar::datagen {

inline constexpr int kBallColumns = 20;
inline constexpr int kBallRows = 18;
inline constexpr int kBallRecordLength = kBallColumns * kBallRows;
inline constexpr int kBallRounds = 99;

// One record per round: 18 lines of 20 characters, '1' a block and '0' a
// free cell, top line first. Rows 1 and 2, where the snakes come in, are
// free; every free cell can be reached from the entry; the boxes get tighter
// and trickier from round to round.
std::vector<std::string> MakeBallRounds();

// Free cells of a record.
int BallFreeCells(const std::string& record);

}  // namespace keltar::datagen
