#include "dia/matching.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "dia/removal.h"
#include "dia_fixture.h"

namespace keltar::testing {
namespace {

using dia::DiaMode;

class DiaClearingTest : public WellTest {};

struct ScoreCase {
  const char* what;
  std::vector<std::string> well;  // the foot of the well, last line row 16
  int score;
};

// Every recorded ball scores 10; a ball on two runs, and a run on a line the
// scan walks twice, are recorded twice. Nothing re-forms after these bursts.
const ScoreCase kScoreCases[] = {
    {"three in a row", {"111........"}, 30},
    {"four in a row", {"1111......."}, 40},
    {"five in a row", {".22222....."}, 50},
    {"three in a column", {"..........3", "..........3", "..........3"}, 30},
    {"centre of a row and a column", {".4.........", "444........", ".4........."}, 60},
    // (0, 3) (1, 4) (2, 5): the falling diagonal to (10, 13), walked by passes 3 and 4.
    {"falling diagonal from row 3",
     {"5..........", ".5.........", "..5........", "...........", "...........", "...........",
      "...........", "...........", "...........", "...........", "...........", "...........",
      "...........", "..........."},
     60},
    // (0, 8) (1, 9) (2, 10): walked by pass 3 only.
    {"falling diagonal from row 8",
     {"6..........", ".6.........", "..6........", "...........", "...........", "...........",
      "..........."},
     30},
    // (10, 3) (9, 4) (8, 5): the rising diagonal to (0, 13), walked by passes 5 and 6.
    {"rising diagonal from column 10, row 3",
     {"..........1", ".........1.", "........1..", "...........", "...........", "...........",
      "...........", "...........", "...........", "...........", "...........", "...........",
      "...........", "..........."},
     60},
    {"two colours do not join", {"112211....."}, 0},
};

TEST_F(DiaClearingTest, EveryRecordedBallScoresTen) {
  for (const ScoreCase& c : kScoreCases) {
    SCOPED_TRACE(c.what);
    Build(DiaMode::kMammut);
    m().vars.Score = 0;
    PutWell(c.well);
    dia::ClearMatches(m(), s(), g());
    EXPECT_EQ(m().vars.Score, c.score);
  }
}

// A burst leaves gaps, the balls above fall and close the gaps, and what
// falls may form a new run: that run bursts in a wave of its own, with its
// own points; a wave that finds nothing still lets floating balls fall.
TEST_F(DiaClearingTest, ARunFormedByFallingBallsIsScoredInItsOwnWave) {
  Build(DiaMode::kMammut);
  PutWell({"..1......4.", "..2........", "..2........", "1121......."});
  const std::size_t tones = p_.tones().size();
  dia::ClearMatches(m(), s(), g());
  EXPECT_EQ(HeardWaves(p_.tones(), tones, p_.Now()), (std::vector<HeardWave>{{3, 1}, {4, 1}}));
  EXPECT_EQ(m().vars.Score, 70);
  EXPECT_EQ(Well(1), std::vector<std::string>{".........4."});
}

// A wave takes Delay 0.2 per burst frame and recorded ball (13 frames), and
// Delay 0.3 for each of the 224 lines its points slide, once more for the
// task's 300; with the sound off nothing else takes time.
TEST_F(DiaClearingTest, AWaveTakesItsBurstAndItsSlidingPoints) {
  struct Case {
    const char* what;
    DiaMode mode;
    std::vector<std::string> well;
    int recorded, slides;
  };
  const Case cases[] = {
      {"three in a row", DiaMode::kMammut, {"222........"}, 3, 1},
      {"the task's row in ARCADE", DiaMode::kArcade, {"111........"}, 3, 2},
      {"a run formed by falling balls",
       DiaMode::kMammut,
       {"..1......4.", "..2........", "..2........", "1121......."},
       7,
       2},
      {"nothing to burst", DiaMode::kMammut, {"12.21......"}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(c.mode);
    m().vars.SoundOn = 0;
    PutWell(c.well);
    const double t0 = p_.Now();
    dia::ClearMatches(m(), s(), g());
    EXPECT_NEAR(p_.Now() - t0, (13 * 0.2 * c.recorded + 224 * 0.3 * c.slides) / 300, 1e-9);
  }
}

struct TaskCase {
  const char* what;
  DiaMode mode;
  int direction;  // of the task, in colour 1 (0: the game's first task, a row)
  std::vector<std::string> well;
  int score, tasks_left;
};

// Three balls of colour 1 on a rising diagonal (lower left to upper right),
// and on a falling one.
const std::vector<std::string> kRising = {"..1", ".1.", "1.."};
const std::vector<std::string> kFalling = {"1..", ".1.", "..1"};

const TaskCase kTaskCases[] = {
    {"two task rows in one wave pay once", DiaMode::kArcade, 0, {"111.111...."}, 360, 4},
    {"a column of the task colour is no task", DiaMode::kArcade, 0, {"1..", "1..", "1.."}, 30, 5},
    {"MAMMUT pays nothing for the pattern", DiaMode::kMammut, 0, {"111.111...."}, 60, 5},
    {"a column for the column task", DiaMode::kArcade, 2, {"1..", "1..", "1.."}, 330, 4},
    {"a rising diagonal for the rising task", DiaMode::kArcade, 3, kRising, 330, 4},
    {"a falling diagonal is no rising task", DiaMode::kArcade, 3, kFalling, 30, 5},
    {"a falling diagonal for the falling task", DiaMode::kArcade, 4, kFalling, 330, 4},
    {"a rising diagonal is no falling task", DiaMode::kArcade, 4, kRising, 30, 5},
};

TEST_F(DiaClearingTest, TheTaskPatternPaysOncePerWaveInArcadeOnly) {
  for (const TaskCase& c : kTaskCases) {
    SCOPED_TRACE(c.what);
    Build(c.mode);
    if (c.direction != 0) g().task.TaskDirection = std::int16_t(c.direction);
    m().vars.Score = 0;
    std::vector<std::string> well;
    for (const std::string& row : c.well) well.push_back(row + std::string(11 - row.size(), '.'));
    PutWell(well);
    dia::ClearMatches(m(), s(), g());
    EXPECT_EQ(m().vars.Score, c.score);
    EXPECT_EQ(g().task.TasksLeft, c.tasks_left);
  }
}

// A well full of one colour: every line of every pass is one run, 846 entries
// in all, and every one of them bursts and scores.
TEST_F(DiaClearingTest, AWellFullOfOneColourScoresEveryEntry) {
  Build(DiaMode::kMammut);
  PutWell(std::vector<std::string>(dia::kRows, std::string(dia::kColumns, '2')));
  const dia::WaveResult w = dia::RunWave(m(), s(), g());
  EXPECT_EQ(w.entries, 846);
  EXPECT_EQ(dia::MostMatchEntries(), 846u);
  EXPECT_EQ(m().vars.Score, 8460);
  EXPECT_EQ(Well(), std::vector<std::string>(dia::kRows, std::string(dia::kColumns, '.')));
  EXPECT_EQ(TopLeftText(2), std::string(2, '\0')) << "no failure was reported";
}

// The score stands at the foot of the points box, right-aligned at x 407,
// and never over the frames beside the box: the well's right frame and the
// box's left one (x 296..311) and the box's right one (440..447) stay whole
// up to seven digits, which start at the box's inside, x 312.
TEST_F(DiaClearingTest, TheScoreStaysInsideThePointsBox) {
  struct {
    int before;
    const char* shown;
    int x;
  } const cases[] = {
      {99'960, "99990", 328},
      {99'990, "100020", 312},
      {999'990, "1000020", 312},
      {9'999'969, "9999999", 312},
  };
  auto frames = [&] {
    std::vector<int> pixels;
    for (int y = 0; y < 480; ++y) {
      for (int x = 296; x < 312; ++x) pixels.push_back(m().display.ReadPixel(x, y));
      for (int x = 440; x < 448; ++x) pixels.push_back(m().display.ReadPixel(x, y));
    }
    return pixels;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    // The frame tiles, as the main menu leaves them in the store.
    m().files.OpenDataFile(1, m().display);
    m().display.CopyBlock(400, 24, 400, 780, 3, 24);
    Build(DiaMode::kMammut);
    const std::vector<int> before = frames();
    ASSERT_GT(std::count_if(before.begin(), before.end(), [](int v) { return v != 0 && v != 8; }),
              1000)
        << "frames drawn";
    m().vars.Score = c.before;
    g().last_wave_points = 30;
    dia::AddPoints(m(), g());
    EXPECT_EQ(frames(), before);
    EXPECT_TRUE(ShowsLabel(c.x, dia::kScoreY, c.shown));
  }
}

// A list that cannot take an entry is a run-time failure of the game: its
// number and step are shown at the top left and the wave goes on with the
// entries it has.
TEST_F(DiaClearingTest, AnEntryBeyondTheListIsReportedAndTheGameGoesOn) {
  Build(DiaMode::kMammut);
  g().matches = dia::MatchList(3);
  PutWell({"2222......."});
  dia::RunWave(m(), s(), g());
  EXPECT_EQ(TopLeftText(5), " 9 40");
  EXPECT_EQ(m().vars.Score, 30);
  EXPECT_EQ(Well(1), std::vector<std::string>{"...2......."});
}

}  // namespace
}  // namespace keltar::testing
