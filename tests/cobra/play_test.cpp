// The game loop around the snake: rounds, lives, the break dialog, the
// sound switch and test plays, on small boxes of a level file of our own.
#include "box_fixture.h"
#include "cobra/panel.h"
#include "display/large_letters.h"

namespace keltar::testing {
namespace {

// A monster walled in below the snake's head (a step down eats it and leaves
// the snake stuck) and another one far away.
const std::vector<std::string> kDeadEnd = {"", ".........#M#", "..........#", "M"};

class PlayTest : public BoxTest {
 protected:
  // Runs a game from `round` until it ends or a hook stops it.
  bool Play(int& round, bool test_play = false) {
    try {
      cobra::PlayCobra(m(), s(), round, test_play);
      return true;
    } catch (const StopRun&) {
      return false;
    }
  }
  void At(double t, std::function<void()> look) { p_.At(t, std::move(look)); }
  void StopAt(double t) {
    p_.At(t, [] { throw StopRun{}; });
  }
  void KeyAt(double t, int code) { p_.PressAt(t, Keystroke::Ordinary(code)); }
  // The 16 x 16 cells of a panel field show this text in large letters.
  bool FieldShows(cobra::Point at, const std::string& text) {
    Display scratch;
    scratch.letter_sheet = m().display.letter_sheet;
    DrawLabel(scratch, text, at.x, at.y);
    for (int y = at.y; y < at.y + 16; ++y)
      for (int x = at.x; x < at.x + 16 * int(text.size()); ++x)
        if (scratch.ReadPixel(x, y) != m().display.ReadPixel(x, y)) return false;
    return true;
  }
};

TEST_F(PlayTest, ABoxWithoutMonstersIsCompleteAtOnceAndTheNextRoundFollows) {
  UseBoxes({Box({}), Box({"", "", "", "....M"})});
  m().vars.PlayMode = 1;
  int round = 1;
  std::string row3;
  At(1.5, [&] { row3 = ShownRow(3); });
  StopAt(1.6);
  EXPECT_FALSE(Play(round));
  EXPECT_EQ(round, 2);
  EXPECT_EQ(row3, "....M..........");
  EXPECT_TRUE(FieldShows(cobra::kRoundField, "2 "));
}

TEST_F(PlayTest, ALostLifeBringsTheBoxBackFromTheFileAndKeepsThePoints) {
  UseBoxes({Box(kDeadEnd)});
  m().vars.PlayMode = 1;
  int round = 1;
  KeyAt(0, '2');  // down into the dead end at the first pass
  int lives = 0, score = 0;
  char monster = 0;
  bool lives_shown = false;
  // The death ends at 1.47 s (two passes and 40 x Delay 10); the box is
  // drawn anew and the next life's first pass waits until 1.53 s.
  At(1.5, [&] {
    lives = m().vars.Lives;
    score = m().vars.Score;
    monster = Shown(10, 1);
    lives_shown = FieldShows(cobra::kLivesField, "2");
  });
  KeyAt(1.0, '2');  // waits for the next life's first pass: eaten again, it scores again
  StopAt(3.5);
  EXPECT_FALSE(Play(round));
  EXPECT_EQ(lives, 2);
  EXPECT_EQ(score, 10);
  EXPECT_EQ(monster, 'M');
  EXPECT_TRUE(lives_shown);
  EXPECT_EQ(m().vars.Score, 20);
  EXPECT_EQ(m().vars.Lives, 1);
}

TEST_F(PlayTest, EscAndNoEndTheGameWithoutTheHighscoreTable) {
  UseBoxes({Box(kDeadEnd)});
  for (int mode : {1, 3}) {
    m().vars.PlayMode = std::int16_t(mode);
    int round = 1;
    const double t = p_.Now();
    KeyAt(t + 0.5, key::kEsc);
    KeyAt(t + 2.0, 'x');  // ignored while the dialog is shown
    KeyAt(t + 2.2, 'n');
    EXPECT_TRUE(Play(round)) << "mode " << mode;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "COBRASCR.PQ"));
}

TEST_F(PlayTest, TheSoundKeyTogglesOncePerPassAndTheSnakeWaitsInThatPass) {
  cobra::CobraGame g = StartOn(Box({"", "", "", "M"}));
  const auto start = Head();
  for (const char* shown : {"ON ", "OFF"}) {
    Press('s');
    cobra::PlayPass(m(), s(), g);
    EXPECT_TRUE(FieldShows(cobra::kSoundField, shown));
    EXPECT_EQ(Head(), start);
  }
  cobra::PlayPass(m(), s(), g);
  EXPECT_EQ(Head(), std::make_pair(start.first + 1, start.second));
}

// A pass costs Delay 20, and a pass in which the snake moves adds its click
// (the first of five 0.06 clock ticks, the others 0.04), or with the clicks
// off Delay 1: 69.08 ms and 70.00 ms a step on average at tempo 5. Passes
// are timed from the end of one pass's waits to the end of the next one's.
TEST_F(PlayTest, StepClicksRiseThroughFivePitchesAndEachStepTakesItsClick) {
  constexpr double kTick = 1 / 18.2, kPass = 20.0 / 300;
  cobra::ProgramCounters(m()) = {};
  cobra::CobraGame g = StartOn(Box({"", "", "", "M"}));  // drawing the snake clicks once
  Press('2');
  cobra::PlayPass(m(), s(), g);
  double pass_end = p_.Now();
  std::vector<double> passes;
  for (int i = 0; i < 5; ++i) {
    cobra::PlayPass(m(), s(), g);
    passes.push_back(p_.Now() - pass_end);
    pass_end = p_.Now();
  }
  std::vector<double> hz;
  for (const auto& t : p_.tones()) hz.push_back(t.hz);
  EXPECT_EQ(hz, (std::vector<double>{600, 800, 1000, 1200, 1400, 600, 800}));
  EXPECT_NEAR(p_.tones()[0].seconds, 0.06 * kTick, 1e-9);
  EXPECT_NEAR(p_.tones()[1].seconds, 0.04 * kTick, 1e-9);
  // Each pass ends Delay 20 after the click of the pass before it.
  const double clicks[] = {0.04, 0.04, 0.04, 0.04, 0.06};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(passes[std::size_t(i)], kPass + clicks[i] * kTick, 1e-9);
  // The "s" pass does not move: Delay 20 after the last click. Then, the
  // clicks off, each step costs Delay 1 instead.
  Press('s');
  cobra::PlayPass(m(), s(), g);
  EXPECT_NEAR(p_.Now() - pass_end, kPass + 0.04 * kTick, 1e-9) << "the last click's time";
  pass_end = p_.Now();
  for (int i = 0; i < 5; ++i) {
    cobra::PlayPass(m(), s(), g);
    EXPECT_NEAR(p_.Now() - pass_end, 21.0 / 300, 1e-9) << i;
    pass_end = p_.Now();
  }
  EXPECT_EQ(p_.tones().size(), 7u);
}

TEST_F(PlayTest, ATestPlayEndsAtTheFirstLostLifeOrCompletedRoundOrEsc) {
  struct Case {
    const char* what;
    std::vector<std::string> box;
    int key;
    int lives_lost;
  };
  const Case cases[] = {
      {"lost life", kDeadEnd, '2', 1},
      {"completed round", {"", "..........M"}, '2', 0},
      {"ESC", kDeadEnd, key::kEsc, 0},
  };
  for (const Case& c : cases) {
    UseBoxes({Box(c.box), Box({"M"})});
    m().vars.Lives = 3;
    int round = 1;
    const double t = p_.Now();
    KeyAt(t, c.key);
    StopAt(t + 10);
    EXPECT_TRUE(Play(round, true)) << c.what;
    EXPECT_EQ(round, 1) << c.what;
    EXPECT_EQ(m().vars.Lives, 3 - c.lives_lost) << c.what;
    EXPECT_LT(p_.Now(), t + 3) << c.what;
  }
}

}  // namespace
}  // namespace keltar::testing

namespace keltar::testing {
namespace {

TEST_F(PlayTest, ARunTimeFailureIsReportedAtTheTopLeftAndTheGameGoesOn) {
  for (auto& glyph : font_.glyphs) glyph.fill(0xFF);
  UseBoxes({Box({"", "", "", "M"})});
  m().vars.PlayMode = 1;
  int round = 1;
  KeyAt(0, '2');
  // A monster phase beyond the frame table: the next animation step fails.
  At(0.2, [&] { m().tables.monster_phase[1] = 40; });
  int report = 0;
  std::pair<int, int> head_then;
  At(0.7, [&] {
    // Six character cells of the report, all set in this font.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 48; ++x) report += m().display.ReadPixel(x, y) == 15;
    head_then = Head();
  });
  StopAt(1.0);
  EXPECT_FALSE(Play(round));
  EXPECT_EQ(report, 48 * 16);  // " 9 400": an index outside a table, in the play loop
  EXPECT_GT(Head().second, head_then.second);
  EXPECT_EQ(m().vars.Lives, 3);
}

}  // namespace
}  // namespace keltar::testing

namespace keltar::testing {
namespace {

TEST_F(PlayTest, AnEmptyLevelFileRunsThroughEveryRoundAndEndsAtTheLast) {
  // Every box is empty, so every round is complete at once; the last one
  // would be complete again for ever, without a pass that reads a key.
  UseLevelFile("");
  m().vars.PlayMode = 1;
  int round = 1;
  KeyAt(40, ' ');  // leaves the highscore table (no points: no entry)
  p_.SetTimeLimit(60);
  EXPECT_TRUE(Play(round));
  EXPECT_EQ(round, 99);
  EXPECT_LT(p_.Now(), 45);
}

TEST_F(PlayTest, ALevelFileRemovedDuringTheGameStillGivesTheBoxBack) {
  UseBoxes({Box(kDeadEnd)});
  m().vars.PlayMode = 1;
  int round = 1;
  KeyAt(0, '2');
  At(0.3, [&] { std::filesystem::remove(LevelPath()); });
  char monster = 0;
  int lives = 0;
  At(1.5, [&] {
    monster = Shown(10, 1);
    lives = m().vars.Lives;
  });
  StopAt(1.6);
  EXPECT_FALSE(Play(round));
  EXPECT_EQ(monster, 'M');
  EXPECT_EQ(lives, 2);
}

}  // namespace
}  // namespace keltar::testing
