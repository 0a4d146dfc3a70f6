#include "ball/submenu.h"

#include <gtest/gtest.h>

#include "ball_fixture.h"

namespace keltar::testing {
namespace {

class BallSubmenuTest : public BallFixture {
 protected:
  // The highlighted entry of the Ball submenu (the bar's left end at x 264
  // shows colour 4); 0 when no bar is there.
  static int SubmenuBarEntry(const Machine& m) {
    int found = 0;
    for (int e = 1; e <= 7; ++e)
      if (m.display.ReadPixel(264, 208 + 18 * (e - 1) + 7) == 4) found = found ? -1 : e;
    return found;
  }
  // Samples both bars a moment from now, after the keys so far.
  void LookSoon(int& submenu, int& main_menu) {
    At(p_.ScriptTime() + 0.2, [&](Machine& m) {
      submenu = SubmenuBarEntry(m);
      main_menu = MainMenuBarEntry(m);
    });
    p_.Wait(0.3);
  }
};

TEST_F(BallSubmenuTest, TheBarWrapsAndEscGoesBackToThePollingMainMenuWithItsScreenRestored) {
  std::vector<std::uint8_t> menu_screen, after;
  auto box_area = [](const Machine& m) {
    std::vector<std::uint8_t> px;
    for (int y = 171; y <= 362; ++y)
      for (int x = 256; x <= 415; ++x) px.push_back(std::uint8_t(m.display.ReadPixel(x, y)));
    return px;
  };
  At(0.45, [&](Machine& m) { menu_screen = box_area(m); });
  EnterSubmenu();
  int first = 0, wrapped = 0, back = 0, main_entry = 0, unused = 0;
  LookSoon(first, unused);
  Keys({kUp});
  LookSoon(wrapped, unused);
  Keys({kDown});
  Keys({kEsc});
  LookSoon(back, main_entry);
  At(p_.ScriptTime(), [&](Machine& m) { after = box_area(m); });
  StopAt(p_.ScriptTime() + 0.1);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(wrapped, 7);  // up on PLAY EASY goes to MAIN-MENUE
  EXPECT_EQ(back, 0);
  EXPECT_EQ(main_entry, kMenuEntry);
  EXPECT_EQ(after, menu_screen);
}

TEST_F(BallSubmenuTest, CancellingTheRoundLeavesTheBarOnThePlayEntryAndPagesComeBackToTheirEntry) {
  EnterSubmenu();
  int after_chooser = 0, after_page = 0, after_table = 0, main_entry = 0, unused = 0;
  Keys({kDown, kDown, kEnter});  // PLAY TRAINER: the round chooser
  p_.Wait(0.3);
  Keys({kEsc});
  LookSoon(after_chooser, unused);
  Keys({kDown, kDown, kEnter});  // INSTRUCTION, both screens
  p_.Wait(0.3);
  Keys({kEnter});
  p_.Wait(0.3);
  Keys({kEnter});
  LookSoon(after_page, unused);
  Keys({kDown, kEnter});  // HIGHSCORE: shown only, any key leaves it
  p_.Wait(0.3);
  Keys({kEnter});
  LookSoon(after_table, unused);
  Keys({kDown, kEnter});  // MAIN-MENUE
  LookSoon(unused, main_entry);
  StopAt(p_.ScriptTime());
  const std::string table = ReadFile(dir_ / "BALLSCR.PQ");
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(after_chooser, 3);
  EXPECT_EQ(after_page, 5);
  EXPECT_EQ(after_table, 6);
  EXPECT_EQ(main_entry, kMenuEntry);
  EXPECT_EQ(ReadFile(dir_ / "BALLSCR.PQ"), table);
}

// The first box has room for exactly one snake, which comes to rest in
// row 3, and two shut-in cells that the end of the round counts; in the
// second box no snake can leave the entry cell.
const std::string kOneSnakeBox = LevelRecord(
    {".###################", ".###################", ".###################", "####################",
     "####################", "####################", "####################", "####################",
     "####################", "####..##############", "####################", "####################",
     "####################", "####################", "####################", "####################",
     "####################", "####################"});
const std::string kShutInBox = LevelRecord(
    {".#..................", "#...................", "....................", "....................",
     "....................", "....................", "....................", "....................",
     "....................", "....................", "....................", "....................",
     "....................", "....................", "....................", "....................",
     "....................", "...................."});

class BallGameTest : public BallSubmenuTest {
 protected:
  void PrepareDirectory() override {
    ProgramFixture::PrepareDirectory();
    WriteLevels({kOneSnakeBox, kShutInBox});
  }
};

TEST_F(BallGameTest, AWholeGameFromTheMainMenuToTheHighscoreEntry) {
  EnterSubmenu();
  Keys({kEnter});  // PLAY EASY
  p_.Wait(0.3);
  Keys({kEnter});  // round 1
  p_.Wait(0.5);
  Keys({kDown});  // the snake goes down from the entry cell and rests in row 3
  std::int32_t score_in_round_2 = -1;
  At(p_.ScriptTime() + 1.0, [&](Machine& m) { score_in_round_2 = m.vars.Score; });
  // Three lives go in the second box; the score enters the table.
  p_.Wait(4.0);
  p_.Type("ab c");
  Keys({kEnter});
  p_.Wait(1.0);
  Keys({kEnter});  // leaves the table
  int main_entry = 0, unused = 0;
  p_.Wait(1.0);
  LookSoon(unused, main_entry);
  StopAt(p_.ScriptTime());
  EXPECT_EQ(Run(), -1);
  // Two cells counted at the end of round 1, or 10 for a burst and three
  // cells if the snake's
  // three balls in column 1 had one colour.
  EXPECT_TRUE(score_in_round_2 == 2 || score_in_round_2 == 13) << score_in_round_2;
  const std::string table = ReadFile(dir_ / "BALLSCR.PQ");
  ASSERT_EQ(table.size(), 270u);
  EXPECT_EQ(table.substr(7, 20), "AB C      " + std::to_string(score_in_round_2) +
                                     std::string(7 - std::to_string(score_in_round_2).size(), ' ') +
                                     "2  ");
  EXPECT_EQ(main_entry, 1);  // the main menu was built anew
}

}  // namespace
}  // namespace keltar::testing
