#include "services/highscores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/program_exit.h"
#include "services/highscore_file.h"
#include "services_fixture.h"

namespace keltar {
namespace {

using testing::CountColour;
using testing::ReadBytes;
using testing::Screen;
using testing::ServicesTest;
using testing::WriteBytes;

const std::string kTag("KELTRI\x1A");
constexpr int kBallTable = 5;

std::string Entry(const std::string& name, const std::string& points, const std::string& round) {
  return WithFields(kTag, name, points, round);
}

// A full Ball table of ten players with 1000, 900, ..., 100 points.
std::string TenPlayers() {
  std::string bytes;
  for (int i = 1; i <= 10; ++i) {
    bytes += Entry("PLAYER" + std::to_string(i), std::to_string(1100 - 100 * i), std::to_string(i));
  }
  return bytes;
}

std::string Place(const std::string& file, int place) {
  return file.substr(std::size_t(27 * (place - 1)), 27);
}

class HighscoresTest : public ServicesTest {
 protected:
  // The table after a game of Ball, with the keys typed from 0.5 s on and a
  // key 0.5 s later to leave the table.
  int AfterGame(int score, int round, const std::string& keys, int play_mode = 1) {
    m().vars.Score = score;
    Later(0.5).Type(keys).Wait(0.5).Char('x');
    int again = -1;
    s().ShowHighscores(0, round, 1, play_mode, 1, again);
    return again;
  }
  std::string BallFile() { return ReadBytes(FilePath(kBallTable)); }
  // The script, continued this many seconds after the present.
  HeadlessPlatform& Later(double seconds) {
    return platform_.Wait(std::max(0.0, platform_.Now() - platform_.ScriptTime()) + seconds);
  }
};

TEST_F(HighscoresTest, NewEntryTakesItsPlaceAndTheTenthIsLost) {
  WriteBytes(FilePath(kBallTable), TenPlayers());
  const std::string before = TenPlayers();
  const auto screen = Screen(d());
  // While the table shows: the new entry is drawn in colour 1, in the row
  // of place 3, and nowhere else.
  int entry_pixels = -1, other_pixels = -1;
  platform_.At(1.0, [&] {
    const int row = 140 + 50 + 16 * 3;
    entry_pixels = CountColour(d(), 160, row, 479, row + 15, 1);
    other_pixels = CountColour(d(), 160, 140, 479, 379, 1) - entry_pixels;
  });
  AfterGame(850, 12, "ab c\r");

  const std::string after = BallFile();
  ASSERT_EQ(after.size(), 270u);
  EXPECT_EQ(Place(after, 1), Place(before, 1));
  EXPECT_EQ(Place(after, 2), Place(before, 2));
  EXPECT_EQ(Place(after, 3), kTag + "AB C      " + "850    " + "12 ");
  for (int p = 4; p <= 10; ++p) EXPECT_EQ(Place(after, p), Place(before, p - 1)) << p;
  EXPECT_EQ(m().vars.PlayerName, "AB C");
  EXPECT_GT(entry_pixels, 0);
  EXPECT_EQ(other_pixels, 0);
  EXPECT_EQ(Screen(d()), screen);
}

TEST_F(HighscoresTest, FreshFileGetsTheFirstScoreOnTop) {
  AfterGame(345, 7, "ab c\r");
  const std::string file = BallFile();
  ASSERT_EQ(file.size(), 270u);
  EXPECT_EQ(Place(file, 1), kTag + "AB C      " + "345    " + "7  ");
  for (int p = 2; p <= 10; ++p) EXPECT_EQ(Place(file, p), kTag + "KANDRIX   0      0  ") << p;
}

TEST_F(HighscoresTest, ScoresThatPassNoPlaceAskForNoName) {
  // A key typed into a name would leave the table waiting for its own key
  // and the run would hit the time limit; so these calls show the table only.
  WriteBytes(FilePath(kBallTable), TenPlayers());
  AfterGame(100, 3, "");  // equal to place 10: does not pass it
  EXPECT_EQ(BallFile(), TenPlayers());

  std::filesystem::remove(FilePath(kBallTable));
  AfterGame(0, 3, "");  // 0 never enters, not even a fresh table
  std::string fresh;
  for (int i = 0; i < 10; ++i) fresh += FreshHighscoreRecord();
  EXPECT_EQ(BallFile(), fresh);
  EXPECT_EQ(m().vars.PlayerName, "");
}

struct NameCase {
  std::string keys, stored;
  friend std::ostream& operator<<(std::ostream& os, const NameCase& c) {
    return os << ::testing::PrintToString(c.keys) << " -> " << c.stored;
  }
};

class NameEntry : public HighscoresTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameEntry, StoresTheTypedName) {
  const NameCase& c = GetParam();
  AfterGame(500, 1, c.keys);
  EXPECT_EQ(Place(BallFile(), 1).substr(7, 10), c.stored);
  EXPECT_EQ(m().vars.PlayerName, c.stored.substr(0, c.stored.find_last_not_of(' ') + 1));
  EXPECT_EQ(platform_.pending_keys(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, NameEntry,
    ::testing::Values(NameCase{"ab c\r", "AB C      "},
                      NameCase{"abcdefghij", "ABCDEFGHIJ"},  // the tenth letter accepts
                      NameCase{"   \r", "UNKNOWN   "}, NameCase{"\x1B", "UNKNOWN   "},
                      NameCase{"abx\bc\r", "ABC       "},    // backspace takes back a letter
                      NameCase{"\b a1-B \r", "AB        "},  // no digits or signs; blanks trimmed
                      NameCase{"ab\x1B", "UNKNOWN   "}));

// Asked to end in the name entry (the window closed, SIGTERM, SIGINT,
// SIGHUP): the score is saved under the name typed so far, UNKNOWN when
// there is none, and then the program ends.
TEST_F(HighscoresTest, EndingInTheNameEntrySavesTheScoreFirst) {
  const struct {
    std::string keys, stored;
  } cases[] = {{"ab", "AB        "}, {"", "UNKNOWN   "}, {"  ", "UNKNOWN   "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    WriteBytes(FilePath(kBallTable), TenPlayers());
    m().vars.Score = 5000;
    Later(0.5).Type(c.keys);
    platform_.At(platform_.ScriptTime() + 0.2, [] { throw ProgramExit{0}; });
    int again = -1;
    EXPECT_THROW(s().ShowHighscores(0, 3, 1, 1, 1, again), ProgramExit);
    const std::string file = BallFile();
    EXPECT_EQ(Place(file, 1), kTag + c.stored + "5000   3  ");
    for (int p = 2; p <= 10; ++p) EXPECT_EQ(Place(file, p), Place(TenPlayers(), p - 1)) << p;
  }
}

// Keys without a character type nothing, though their scan codes are those
// of letters (Left is 75, a K; F7 is 65, an A) or of signs: the arrows, the
// keys above them (also the keypad's keys with NumLock off) and the F-keys.
TEST_F(HighscoresTest, KeysWithoutACharacterTypeNothing) {
  std::vector<int> keys = {scan::kUp,     scan::kDown,   scan::kLeft,   scan::kRight,
                           scan::kHome,   scan::kEnd,    scan::kPageUp, scan::kPageDown,
                           scan::kInsert, scan::kDelete, scan::kF11,    scan::kF12};
  for (int f = 0; f < 10; ++f) keys.push_back(scan::kF1 + f);
  int score = 500;
  for (int key : keys) {
    SCOPED_TRACE(key);
    m().vars.Score = ++score;  // each a new best
    Later(0.5).Char('a').Key(Keystroke::Extended(key)).Char('b').Char('\r').Wait(0.5).Char('x');
    int again = -1;
    s().ShowHighscores(0, 1, 1, 1, 1, again);
    EXPECT_EQ(Place(BallFile(), 1).substr(7, 10), "AB        ");
  }
}

TEST_F(HighscoresTest, ShortFileIsCompletedKeepingItsRecords) {
  // Three whole records and a fourth cut short.
  const std::string three = TenPlayers().substr(0, 81);
  WriteBytes(FilePath(kBallTable), three +
                                       "KELTRI\x1A"
                                       "PLAY");
  platform_.Wait(0.5).Char('x');
  int again = -1;
  s().ShowHighscores(1, 0, 1, 1, 0, again);
  const std::string file = BallFile();
  ASSERT_EQ(file.size(), 270u);
  EXPECT_EQ(file.substr(0, 81), three);
  for (int p = 4; p <= 10; ++p) EXPECT_EQ(Place(file, p), FreshHighscoreRecord()) << p;
}

struct AnchorCase {
  int from_menu;
  int x0, y0;
  bool drifts;
  double pause;  // seconds after the key
  friend std::ostream& operator<<(std::ostream& os, const AnchorCase& c) {
    return os << "from_menu " << c.from_menu;
  }
};

class Anchors : public HighscoresTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(Anchors, TablePlaceWaitAndPause) {
  const AnchorCase& c = GetParam();
  WriteBytes(FilePath(kBallTable), TenPlayers());
  m().display.SetPaletteEntry(4, 1, 2, 3);  // no colour the drift rests on
  const auto screen = Screen(d());
  bool frame_there = false;
  platform_.At(0.9, [&] {
    // The corner tiles of the table frame and of the title frame.
    frame_there = testing::Pixels(d(), c.x0, c.y0 + 8, c.x0 + 7, c.y0 + 15) ==
                      testing::Pixels(d(), 400, 780, 407, 787) &&
                  testing::Pixels(d(), c.x0 + 16, c.y0, c.x0 + 23, c.y0 + 7) ==
                      testing::Pixels(d(), 400, 780, 407, 787);
  });
  platform_.PressAt(1.0, Keystroke::Ordinary('x'));
  m().vars.Score = 5000;  // would enter, but only the table is asked for
  int again = -1;
  s().ShowHighscores(c.from_menu, 0, 1, 1, 0, again);
  EXPECT_TRUE(frame_there);
  EXPECT_EQ(!(d().GetPaletteEntry(4) == Rgb6{1, 2, 3}), c.drifts);
  EXPECT_NEAR(platform_.Now(), 1.0 + c.pause, 0.01);
  EXPECT_EQ(again, -1);
  EXPECT_EQ(BallFile(), TenPlayers());
  EXPECT_EQ(Screen(d()), screen);
}

INSTANTIATE_TEST_SUITE_P(Callers, Anchors,
                         ::testing::Values(AnchorCase{1, 256, 171, true, 0.0},
                                           AnchorCase{0, 160, 140, false, 1.0 / 3}));

TEST_F(HighscoresTest, TrainerAsksWhetherTheGameGoesOn) {
  struct Case {
    std::string keys;
    int again;
  };
  for (const Case& c : {Case{"qN", 0}, Case{"n", 0}, Case{"xY", 1}, Case{"y", 1}}) {
    SCOPED_TRACE(c.keys);
    const auto screen = Screen(d());
    m().vars.Score = 0;
    Later(0.5).Char('x').Wait(0.5).Type(c.keys);
    int again = -1;
    s().ShowHighscores(0, 1, 3, 3, 1, again);
    EXPECT_EQ(again, c.again);
    EXPECT_EQ(platform_.pending_keys(), 0);
    EXPECT_EQ(Screen(d()), screen);
  }
}

}  // namespace
}  // namespace keltar
