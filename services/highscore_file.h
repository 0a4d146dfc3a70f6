#pragma once
// The highscore tables on disk: ten records of 27 bytes, place 1 first. Each
// record holds fixed-length text fields, left-aligned and padded with blanks:
//   0..6   tag "KELTRI" and character 26, written when a record is created
//   7..16  player name
//   17..23 points as decimal digits
//   24..26 round as decimal digits
// Everything here works on record bytes only; highscores.cpp does the reading
// and writing.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace keltar {

inline constexpr int kHighscoreRecordLength = 27;
inline constexpr int kHighscorePlaces = 10;

using HighscoreTable = std::array<std::string, kHighscorePlaces>;  // [0] is place 1

// The record a new table is filled with: KANDRIX with 0 points in round 0.
std::string FreshHighscoreRecord();

// A record with the tag of `record` and the given fields, each cut to its
// length and padded with blanks.
std::string WithFields(std::string_view record, std::string_view name, std::string_view points,
                       std::string_view round);

// The fields as stored, blanks included.
std::string_view NameField(std::string_view record);
std::string_view PointsField(std::string_view record);
std::string_view RoundField(std::string_view record);

// The score a record holds: the decimal value of its points field, blanks
// ignored (an all-blank field is 0), rounded to a whole number.
std::int32_t StoredScore(std::string_view record);

// What a new entry stores: the score's digits (at most 7) and the round's
// digits (at most 2).
std::string ScoreDigits(std::int32_t score);
std::string RoundDigits(int round);

// The place (1..10) a score takes: the first whose stored score is strictly
// less; 0 when it passes none.
int FindPlace(const HighscoreTable& table, std::int32_t score);

// Moves places p..9 down to p + 1..10 (the old place 10 is lost) and blanks
// the fields of place p, keeping its tag.
HighscoreTable MakeRoom(const HighscoreTable& table, int place);

}  // namespace keltar
