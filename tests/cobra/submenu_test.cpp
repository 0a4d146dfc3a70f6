// KELTAR-COBRA as a player reaches it: from the main menu through the
// submenu into a game, to the highscore entry and back.
#include <gtest/gtest.h>

#include <fstream>

#include "box_fixture.h"
#include "cobra_fixture.h"

namespace keltar::testing {
namespace {

// The bar of the submenu lies on this entry (1..6); 0 when none does.
int SubmenuBarEntry(const Machine& m) {
  int found = 0;
  for (int e = 1; e <= 6; ++e)
    if (m.display.ReadPixel(264, 226 + 18 * (e - 1) + 7) == 4) found = e;
  return found;
}

class CobraSubmenuTest : public CobraFixture {
 protected:
  // Leaves the submenu with the keys; returns the main menu's bar entry
  // after one more Down, which only a polling main menu takes.
  int LeaveWith(std::initializer_list<Keystroke> keys) {
    EnterSubmenu();
    Keys(keys);
    Keys({kDown});
    int entry = 0;
    At(p_.ScriptTime() + 0.2, [&](Machine& m) { entry = MainMenuBarEntry(m); });
    StopAt(p_.ScriptTime() + 0.3);
    EXPECT_EQ(Run(), -1);
    return entry;
  }
};

TEST_F(CobraSubmenuTest, EscGoesBackToThePollingMainMenu) {
  EXPECT_EQ(LeaveWith({kEsc}), kMenuEntry + 1);
}

TEST_F(CobraSubmenuTest, MainMenueDoesTheSameAsEsc) {
  EXPECT_EQ(LeaveWith({kUp, kEnter}), kMenuEntry + 1);  // up from the first entry wraps
}

TEST_F(CobraSubmenuTest, CancellingTheRoundChoiceKeepsTheSubmenuWithItsEntry) {
  EnterSubmenu();
  Keys({kDown, kEnter, kEsc});  // PLAY TRAINER, then ESC in the round chooser
  int entry = 0, mode = 0;
  At(p_.ScriptTime() + 0.2, [&](Machine& m) {
    entry = SubmenuBarEntry(m);
    mode = m.vars.PlayMode;
  });
  StopAt(p_.ScriptTime() + 0.3);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(entry, 2);
  EXPECT_EQ(mode, 3);
}

// Round 1 kills the snake by itself: heading right it eats the monster in
// the corner, where the wall below and its own body leave it stuck while
// the other monster remains.
class WholeGameTest : public CobraFixture {
 protected:
  void PrepareDirectory() override {
    CobraFixture::PrepareDirectory();
    std::ofstream(dir_ / "KELTA1-C.PQ", std::ios::binary | std::ios::trunc)
        << Box({"..............M", "..............#", "", "", "", "M"});
  }
};

TEST_F(WholeGameTest, AnEasyGameFromTheMainMenuToTheHighscoreEntry) {
  EnterSubmenu();
  Keys({kEnter, kEnter});  // PLAY EASY, round 1
  const double start = p_.ScriptTime();
  int lives_after_first = -1;
  At(start + 2.2, [&](Machine& m) { lives_after_first = m.vars.Lives; });
  p_.Wait(6.0);  // three lives of five passes and a death each
  p_.Type("ABC");
  Keys({kEnter});
  p_.Wait(0.5);
  p_.Char(' ');  // leaves the table
  int entry = -1;
  At(p_.ScriptTime() + 1.5, [&](Machine& m) { entry = MainMenuBarEntry(m); });
  StopAt(p_.ScriptTime() + 1.6);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(lives_after_first, 2);
  EXPECT_EQ(entry, 1);  // the main menu was built anew
  const std::string table = ReadAll(dir_ / "COBRASCR.PQ");
  ASSERT_EQ(table.size(), 270u);
  EXPECT_EQ(table.substr(7, 20), "ABC       30     1  ");
}

TEST_F(WholeGameTest, ATrainerGameStartsAgainAtTheRoundReachedWithNoPointsAndThreeLives) {
  EnterSubmenu();
  Keys({kDown, kEnter, kEnter});  // PLAY TRAINER, round 1
  p_.Wait(6.0);
  Keys({kEsc});  // no name: UNKNOWN
  p_.Wait(0.5);
  p_.Char(' ');
  p_.Wait(1.0);
  p_.Char('y');
  std::int32_t score = -1;
  int lives = -1;
  // After the dialog has gone, before the snake reaches the first monster.
  At(p_.ScriptTime() + 0.2, [&](Machine& m) {
    score = m.vars.Score;
    lives = m.vars.Lives;
  });
  StopAt(p_.ScriptTime() + 0.3);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(score, 0);
  EXPECT_EQ(lives, 3);
  EXPECT_EQ(ReadAll(dir_ / "COBRASCR.PQ").substr(7, 20), "UNKNOWN   30     1  ");
}

}  // namespace
}  // namespace keltar::testing

namespace keltar::testing {
namespace {

TEST_F(CobraSubmenuTest, ASaveThatCannotBeWrittenEndsThroughDiskErrorWithTheFileUnchanged) {
  const std::string before = ReadAll(dir_ / "KELTA1-C.PQ");
  EnterSubmenu();
  Keys({kDown, kDown, kEnter});  // EDITOR
  // From here on the disk refuses every write, as a read-only one does.
  At(p_.ScriptTime() + 0.2, [](Machine& m) {
    m.files.SetFaultInjector(
        [](FileOp op, std::string_view) { return op == FileOp::kWrite ? 30 : 0; });
  });
  p_.Wait(0.5);
  p_.Char(' ');  // a change
  Keys({kEsc}, 0.5);
  p_.Char('y', 1.0);  // save it: DISK ERROR
  bool disk_error_shown = false;
  At(p_.ScriptTime(), [&](Machine& m) {
    // The box lies at y 65..144 with its dark grey background.
    disk_error_shown = m.display.ReadPixel(100, 100) == 8;
  });
  p_.Char(' ');  // a key ends the program
  EXPECT_EQ(Run(), 1);
  EXPECT_TRUE(disk_error_shown);
  EXPECT_EQ(ReadAll(dir_ / "KELTA1-C.PQ"), before);
}

}  // namespace
}  // namespace keltar::testing

namespace keltar::testing {
namespace {

TEST_F(CobraSubmenuTest, AfterTheInstructionPageTheBoxComesBackWithTheSameEntry) {
  EnterSubmenu();
  Keys({kDown, kDown, kDown, kEnter});
  p_.Wait(0.5);
  Keys({kEsc});
  int entry = 0, mode = -1;
  At(p_.ScriptTime() + 0.3, [&](Machine& m) {
    entry = SubmenuBarEntry(m);
    mode = m.vars.PlayMode;
  });
  StopAt(p_.ScriptTime() + 0.4);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(entry, 4);
  EXPECT_EQ(mode, 0);
}

TEST_F(CobraSubmenuTest, AfterTheHighscoreTableTheBoxComesBackWithTheSameEntry) {
  EnterSubmenu();
  Keys({kUp, kUp, kEnter});
  p_.Wait(0.5);
  Keys({kEnter});
  int entry = 0;
  At(p_.ScriptTime() + 0.3, [&](Machine& m) { entry = SubmenuBarEntry(m); });
  StopAt(p_.ScriptTime() + 0.4);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(entry, 5);
}

}  // namespace
}  // namespace keltar::testing
