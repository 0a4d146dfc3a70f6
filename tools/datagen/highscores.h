#pragma once
// Fresh highscore tables, as the game writes them into a new file.
#include <string>

namespace keltar::datagen {

inline constexpr int kHighscoreRecords = 10;
inline constexpr int kHighscoreRecordLength = 27;

// Ten records of 27 bytes: the tag "KELTRI" with the character 26, the name
// KANDRIX, 0 points and round 0, every field padded with blanks.
std::string FreshHighscoreTable();

}  // namespace keltar::datagen
