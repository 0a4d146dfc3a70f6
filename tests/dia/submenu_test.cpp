#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "dia/layout.h"
#include "dia/probes.h"
#include "dia_fixture.h"

namespace keltar::testing {
namespace {

class DiaSubmenuTest : public DiaFixture {
 protected:
  // Runs the look every `dt` virtual seconds from t on until it returns true.
  void Watch(double t, double dt, std::function<bool(Machine&)> look) {
    At(t, [this, t, dt, look](Machine& m) {
      if (!look(m)) Watch(t + dt, dt, look);
    });
  }
  std::string HighscoreRecord(int place) {
    std::ifstream in(dir_ / "DIASCR.PQ", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str().substr(std::size_t(27 * (place - 1)), 27);
  }
};

// The bar wraps at both ends; after the instruction page and the highscore
// table the box comes back with that entry highlighted; ESC goes back to the
// polling main menu, its screen restored.
TEST_F(DiaSubmenuTest, TheBarWrapsAndComesBackToItsEntry) {
  std::vector<int> bars;
  auto bar_now = [&] {
    At(p_.ScriptTime() + 0.3, [&](Machine& m) { bars.push_back(DiaBarEntry(m)); });
  };
  EnterSubmenu();
  bar_now();
  p_.Wait(0.5);
  Keys({kUp});
  bar_now();
  p_.Wait(0.5);
  Keys({kDown, kDown, kDown, kDown});  // back to 1, on to 4 (HIGHSCORE)
  Keys({kEnter});
  p_.Wait(1.0);
  Keys({kEnter});  // leaves the table
  p_.Wait(1.0);
  bar_now();
  p_.Wait(0.5);
  Keys({kUp, kEnter});  // INSTRUCTION
  p_.Wait(1.0);
  Keys({kEnter});  // leaves the page
  p_.Wait(1.0);
  bar_now();
  p_.Wait(0.5);
  Keys({kEsc});
  int main_bar = 0;
  At(p_.ScriptTime() + 0.3, [&](Machine& m) { main_bar = MainMenuBarEntry(m); });
  StopAt(p_.ScriptTime() + 0.5);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(bars, (std::vector<int>{1, 5, 4, 3}));
  EXPECT_EQ(main_bar, kMenuEntry);
}

// A whole ARCADE game from the main menu: the well fills, every landing
// clears, and once the middle column is full the score enters the table.
// (To be sure of points, the test lays two balls of the first column's
// bottom colour under it before it lands.)
TEST_F(DiaSubmenuTest, AWholeArcadeGameEndsWithTheHighscoreEntry) {
  EnterSubmenu();
  Keys({kEnter});  // PLAY ARCADE
  const double start = p_.ScriptTime();
  bool laid = false, named = false;
  std::int32_t score = 0;
  // A second after the start the first column falls in the middle column:
  // its top edge is found from its first coloured line (line 1 or 2 of a ball).
  At(start + 1.0, [&](Machine& m) {
    int top = dia::kSpawnY;
    while (top < 455 && m.display.ReadPixel(dia::CentreX(5), top) == 0) ++top;
    const int y = top % 2 ? top - 1 : top - 2;
    const int bottom = m.display.ReadPixel(dia::CentreX(5), y + 60);
    for (int k = 1; k <= 6; ++k) {
      if (bottom != dia::kBallCentreColour[std::size_t(k)]) continue;
      for (int r : {15, 16})
        m.display.CopyBlock(dia::BallStoreX(k), dia::kBallStoreY, dia::CellX(5), dia::CellY(r), 3,
                            24);
      laid = true;
    }
  });
  // The name box: CONGRATULATIONS over the well, where the panel colour shows.
  Watch(start, 0.05, [&](Machine& m) {
    if (m.display.ReadPixel(200, 100) != 8) return false;
    score = m.vars.Score;
    const double t = p_.Now() + 0.2;
    for (int i = 0; i < 4; ++i) p_.PressAt(t + 0.05 * i, Keystroke::Ordinary("dora"[i]));
    p_.PressAt(t + 0.3, kEnter);  // the name
    p_.PressAt(t + 1.0, kEnter);  // the table
    named = true;
    return true;
  });
  int main_bar = 0;
  Watch(start + 5, 0.5, [&](Machine& m) {
    if (!named || MainMenuBarEntry(m) == 0) return false;
    main_bar = MainMenuBarEntry(m);
    throw StopRun{};
  });
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(laid);
  EXPECT_TRUE(named);
  EXPECT_GE(score, 30);
  EXPECT_EQ(main_bar, 1) << "the main menu is built anew";
  const std::string place1 = HighscoreRecord(1);
  EXPECT_EQ(place1.substr(7, 10), "DORA      ");
  EXPECT_EQ(place1.substr(17, 7), (std::to_string(score) + "       ").substr(0, 7));
  EXPECT_EQ(place1.substr(24, 3), "1  ");
}

// MAMMUT from the main menu, broken off with ESC and N: no highscore entry,
// back to the main menu.
TEST_F(DiaSubmenuTest, ABrokenOffMammutGameGoesBackToTheMainMenu) {
  EnterSubmenu();
  Keys({kDown, kEnter});
  p_.Wait(1.0);
  Keys({kEsc});
  p_.Wait(1.0);
  Keys({Keystroke::Ordinary('N')});
  const std::string before = HighscoreRecord(1);
  int main_bar = 0;
  At(p_.ScriptTime() + 1.5, [&](Machine& m) { main_bar = MainMenuBarEntry(m); });
  StopAt(p_.ScriptTime() + 1.6);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(main_bar, 1);
  EXPECT_EQ(HighscoreRecord(1), before);
}

}  // namespace
}  // namespace keltar::testing

namespace keltar::testing {
namespace {

// A highscore file that cannot be opened is no run-time failure of the game:
// it reaches the top of the program, which shows DISK ERROR, waits for a key
// and ends with status 1.
class DiaDiskErrorTest : public DiaFixture {
  void PrepareDirectory() override {
    DiaFixture::PrepareDirectory();
    std::filesystem::remove(dir_ / "DIASCR.PQ");
    std::filesystem::create_directory(dir_ / "DIASCR.PQ");
  }
};

TEST_F(DiaDiskErrorTest, AFailingHighscoreFileAtGameOverEndsTheProgram) {
  EnterSubmenu();
  Keys({kDown, kEnter});  // PLAY MAMMUT, and no more keys: the middle column fills
  bool disk_box = false;
  At(80, [&](Machine& m) { disk_box = m.display.ReadPixel(200, 100) == 8; });
  p_.PressAt(81, kEnter);
  EXPECT_EQ(Run(), 1);
  EXPECT_TRUE(disk_box);
  EXPECT_LT(p_.Now(), 82);
}

}  // namespace
}  // namespace keltar::testing
