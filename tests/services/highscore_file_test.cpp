/*
 * Checks the text form of highscore records and the table operations on them, with no file and no
 * screen involved. A record is one string of 27 bytes: 7 of tag, 10 of name, 7 of points and 3 of
 * round, each field padded with blanks. Places count from 1, while the table is indexed from 0.
 */
#include "services/highscore_file.h"

#include <gtest/gtest.h>

#include <string>

namespace keltar {
namespace {

const std::string kTag("KELTRI\x1A");

// Scores go in exactly as given, so the caller lists them from best to worst, ten at most. Places
// left over keep a fresh record with 0 points.
HighscoreTable TableOf(std::initializer_list<int> scores) {
  HighscoreTable t;
  t.fill(FreshHighscoreRecord());
  std::size_t i = 0;
  for (int s : scores) {
    t[i] = WithFields(kTag, "P" + std::to_string(i + 1), std::to_string(s), "1");
    ++i;
  }
  return t;
}

TEST(HighscoreRecord, BytesOfAFreshAndANewEntry) {
  EXPECT_EQ(FreshHighscoreRecord(), kTag + "KANDRIX   " + "0      " + "0  ");
  struct Case {
    std::string name;
    int score, round;
    std::string bytes;
  };
  const Case cases[] = {
      {"AB C", 345, 7, kTag + "AB C      " + "345    " + "7  "},
      {"ABCDEFGHIJ", 9999999, 99, kTag + "ABCDEFGHIJ" + "9999999" + "99 "},
      // Only 7 digits of points and 2 of the round fit.
      {"UNKNOWN", 12345678, 100, kTag + "UNKNOWN   " + "1234567" + "10 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from a fresh record shows that padding overwrites the old text: "AB C" must leave
    // nothing of KANDRIX behind.
    const std::string rec =
        WithFields(FreshHighscoreRecord(), c.name, ScoreDigits(c.score), RoundDigits(c.round));
    EXPECT_EQ(rec, c.bytes);
    EXPECT_EQ(rec.size(), std::size_t(kHighscoreRecordLength));
  }
}

TEST(HighscoreRecord, StoredScoreIsTheValueOfThePointsField) {
  struct Case {
    std::string points;
    int score;
  };
  // Blanks are skipped wherever they stand, so "1 2 3  " reads as 123, and a field of blanks
  // counts as 0.
  const Case cases[] = {{"345    ", 345}, {"0      ", 0},   {"       ", 0},
                        {"   42  ", 42},  {"1 2 3  ", 123}, {"9999999", 9999999}};
  for (const Case& c : cases) {
    EXPECT_EQ(StoredScore(WithFields(kTag, "X", c.points, "1")), c.score) << c.points;
  }
}

TEST(HighscoreRecord, PlaceOfANewScore) {
  const HighscoreTable t = TableOf({1000, 900, 800, 700, 600, 500, 400, 300, 200, 100});
  EXPECT_EQ(FindPlace(t, 1001), 1);
  EXPECT_EQ(FindPlace(t, 1000), 2);  // an equal score does not pass
  EXPECT_EQ(FindPlace(t, 101), 10);
  EXPECT_EQ(FindPlace(t, 100), 0);

  const HighscoreTable fresh = TableOf({});
  EXPECT_EQ(FindPlace(fresh, 1), 1);
  EXPECT_EQ(FindPlace(fresh, 0), 0);  // 0 never enters
  EXPECT_EQ(FindPlace(fresh, -5), 0);
}

TEST(HighscoreRecord, MakingRoomMovesTheRestDownAndLosesTheTenth) {
  const HighscoreTable t = TableOf({1000, 900, 800, 700, 600, 500, 400, 300, 200, 100});
  for (int place : {1, 4, 10}) {
    SCOPED_TRACE(place);
    const HighscoreTable r = MakeRoom(t, place);
    for (int i = 1; i < place; ++i) EXPECT_EQ(r[std::size_t(i - 1)], t[std::size_t(i - 1)]);
    EXPECT_EQ(r[std::size_t(place - 1)], kTag + std::string(20, ' '));
    // For place 4 the old places 4 to 9 move to 5 to 10; for place 10 nothing moves.
    for (int i = place + 1; i <= 10; ++i) EXPECT_EQ(r[std::size_t(i - 1)], t[std::size_t(i - 2)]);
  }
}

}  // namespace
}  // namespace keltar
