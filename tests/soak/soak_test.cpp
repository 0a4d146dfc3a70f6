// The soak's own eyes: what it tells from the screens of the real program,
// the failure report it must not miss, the damage to data files it must
// find, and a seed that replays its session exactly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dia/layout.h"
#include "dia/well.h"
#include "dia_lines.h"
#include "platform/headless_platform.h"
#include "program_fixture.h"
#include "screen.h"
#include "services/dialog_box.h"
#include "services/error_handling.h"
#include "session.h"

namespace keltar::testing {
namespace {

using soak::Screen;

class SoakScreenTest : public ProgramFixture {};

TEST_F(SoakScreenTest, TellsTheScreensOfABallGame) {
  struct Look {
    // Virtual time of the look. ENTER is typed at about 1, 2 and 3 s and ESC at 5.5 s, so each
    // look falls between two keys, when the screen the last key led to has settled: 2.9 s is just
    // before the third ENTER, 6.9 s well after ESC.
    double at;
    // Handed to `LookAt` as it stands: 0 for the main menu, 1 for every screen reached through the
    // Ball submenu.
    int submenu_game;
    Screen screen;
    int entry, dialog;
  };
  // Main menu, Ball submenu, PLAY ROUND, the game, the BREAK box.
  const std::vector<Look> looks = {{0.9, 0, Screen::kMainMenu, 1, 0},
                                   {1.9, 1, Screen::kSubmenu, 1, 0},
                                   {2.9, 1, Screen::kRoundChooser, 0, 0},
                                   {4.9, 1, Screen::kGame, 0, 0},
                                   {6.9, 1, Screen::kDialog, 0, dialog::kBreak}};
  p_.Wait(1).Key(kEnter).Wait(1).Key(kEnter).Wait(1).Key(kEnter).Wait(2.5).Key(kEsc);
  for (const Look& l : looks) {
    // The look is called later, inside `Run`, when this loop is over, so it keeps its own copy of
    // the row.
    At(l.at, [l](Machine& m) {
      const soak::Seen seen = soak::LookAt(m, l.submenu_game);
      EXPECT_EQ(seen.screen, l.screen) << "at " << l.at;
      EXPECT_EQ(seen.entry, l.entry) << "at " << l.at;
      EXPECT_EQ(seen.dialog, l.dialog) << "at " << l.at;
    });
  }
  StopAt(7);
  EXPECT_EQ(Run(), -1);
}

TEST_F(SoakScreenTest, SeesTheMainMenusReportOfAFailedGame) {
  // The first game is replaced by one that throws as soon as it is started, so the report on the
  // screen comes from the main menu's own handling of the exception.
  games_[0] = [](Machine&, Services&) -> SubmenuResult { throw std::out_of_range("no cell"); };
  p_.Wait(1).Key(kEnter);
  // Both start at the wrong answer. Should one of the looks never be called, its expectation below
  // fails instead of passing by default.
  bool before = true, after = false;
  At(0.9, [&](Machine& m) { before = soak::ShowsFailureReport(m.display.pixels(), font_); });
  At(2.5, [&](Machine& m) { after = soak::ShowsFailureReport(m.display.pixels(), font_); });
  StopAt(3);
  EXPECT_EQ(Run(), -1);
  EXPECT_FALSE(before);
  EXPECT_TRUE(after);
}

TEST(SoakFailureReport, IsSeenAtTheTopLeftAndNothingElseIs) {
  HeadlessPlatform p;
  Font font;
  // Only the space is blank. 7 is odd, so in any one row no two other characters get the same
  // byte: in row 0 the digit 1 (code 49) gives 344, kept as 88, and the digit 2 gives 351, kept as
  // 95. The digits of a report can thus be told apart.
  for (int c = 0; c < 256; ++c)
    for (int r = 0; r < 16; ++r)
      font.glyphs[c][r] = std::uint8_t(c == ' ' ? 0 : c * 7 + r * 29 + 1);
  Machine m(p, font, std::filesystem::temp_directory_path());
  Display& d = m.display;
  d.FillBox(0, 0, 639, 479, 3);
  EXPECT_FALSE(soak::ShowsFailureReport(d.pixels(), font));
  // Ordinary text with a digit in it must not pass for a report.
  d.DrawText(0, 1, "HIGH 5", 15);
  EXPECT_FALSE(soak::ShowsFailureReport(d.pixels(), font));
  for (auto [error, location] : {std::pair{51, 101}, {9, 410}, {7, 3}}) {
    // Wipes the report of the round before, which would otherwise still be there to be found. The
    // pairs vary the number of digits, from 51 and 101 down to 7 and 3.
    d.FillBox(0, 0, 639, 479, 3);
    ReportRuntimeError(m, error, location);
    EXPECT_TRUE(soak::ShowsFailureReport(d.pixels(), font)) << error << " " << location;
  }
}

class SoakDataFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time out of each other's
    // directory.
    dir_ = std::filesystem::temp_directory_path() /
           ("keltar_soak_files_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Fill() {
    for (const auto& f : std::filesystem::directory_iterator(CommittedDataDir()))
      std::filesystem::copy_file(f.path(), dir_ / f.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  }
  std::string Read(const char* name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::filesystem::path dir_;
};

TEST_F(SoakDataFilesTest, FindsEveryKindOfDamage) {
  Fill();
  // The untouched copy has to pass first; otherwise a check that complains about everything would
  // find every damage below.
  EXPECT_EQ(soak::CheckDataFiles(dir_, CommittedDataDir()), "");

  struct Damage {
    const char* what;
    std::function<void()> apply;
  };
  // Overwrites as many bytes as it is given, so the file keeps its length and only a check of the
  // contents can notice.
  auto patch = [this](const char* file, std::size_t at, std::string bytes) {
    return [this, file, at, bytes] {
      std::string s = Read(file);
      s.replace(at, bytes.size(), bytes);
      Write(file, s);
    };
  };
  // The highscore offsets follow records of 27 bytes with the tag at 0, the name at 7 and the
  // points at 17: 27 * 4 + 17 = 125 is the points field of the fifth record, and a cut at 260
  // leaves nine records and 17 bytes. Cobra records have 225 bytes. Its file is cut to 98 whole
  // ones, so the length still divides evenly and only the number of records is wrong.
  const std::vector<Damage> damages = {
      {"a cut highscore record",
       [this] { Write("BALLSCR.PQ", Read("BALLSCR.PQ").substr(0, 260)); }},
      {"a lost tag", patch("COBRASCR.PQ", 27, "KELTRI ")},
      {"a name in lower case", patch("DIASCR.PQ", 7, "kandrix")},
      {"points that are no number", patch("DIASCR.PQ", 17, " 5     ")},
      {"a table out of order", patch("BALLSCR.PQ", 27 * 4 + 17, "12")},
      {"a Ball cell that is no cell", patch("KELTA1-B.PQ", 1000, "2")},
      {"a Cobra round whose head changed", patch("KELTA1-C.PQ", 225 * 3 + 2, "9")},
      {"a Cobra level file one record short",
       [this] { Write("KELTA1-C.PQ", Read("KELTA1-C.PQ").substr(0, 225 * 98)); }},
      {"a picture changed", patch("KEL1PIC2.PQ", 300, "\x01")},
      {"a temporary file left behind", [this] { Write("BALLSCR.PQ.a1b2c3", "x"); }},
      {"a highscore file gone", [this] { std::filesystem::remove(dir_ / "DIASCR.PQ"); }},
  };
  for (const Damage& d : damages) {
    // Emptied for each damage so that it is tested alone. `Fill` only overwrites files of the same
    // name and would leave the stray temporary file in place for the cases after it.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Fill();
    d.apply();
    EXPECT_NE(soak::CheckDataFiles(dir_, CommittedDataDir()), "") << d.what;
  }
}

TEST(SoakSession, ASeedReplaysTheSameSession) {
  const Font font = soak::SessionFont();
  soak::SessionOptions options;
  options.data_dir = CommittedDataDir();
  options.scratch = std::filesystem::temp_directory_path();
  options.font = &font;
  for (std::uint64_t seed : {2u, 7u}) {
    const soak::SessionResult a = soak::RunSession(seed, options);
    const soak::SessionResult b = soak::RunSession(seed, options);
    EXPECT_TRUE(a.ok) << a.failure;
    // Two sessions that ended at once would also be equal, so the comparison counts only if the
    // session really played.
    EXPECT_GT(a.keys, 100);
    EXPECT_EQ(a.keys, b.keys);
    // Compared exactly, although these are doubles: a replay makes the same steps in the same
    // order and must give the same sum.
    EXPECT_EQ(a.virtual_seconds, b.virtual_seconds);
    EXPECT_EQ(a.reached, b.reached);
  }
}

// The watch on the Dia well looks once as each new column begins to appear,
// and finds a line of three left standing in any direction.
TEST(SoakDiaWatchTest, LooksAsANewColumnAppearsAndFindsALineLeftStanding) {
  HeadlessPlatform p;
  const Font font;
  Machine m(p, font, CommittedDataDir());
  dia::BuildDiaScreen(m, dia::DiaMode::kMammut);
  // Paints a ball the way the screen holds it, by copying its image from the store to the cell,
  // since the watch is given nothing but the machine to look at. Colour 0 copies the empty cell.
  auto put = [&](int c, int r, int colour) {
    m.display.CopyBlock(colour == 0 ? dia::kEmptyStoreX : dia::BallStoreX(colour), dia::kBallStoreY,
                        dia::CellX(c), dia::CellY(r), dia::kCellBytes, dia::kCell);
  };
  // Draws one frame of the appearing balls into the three cells of the spawn column, one below the
  // other. Frame 0 is the one at which the watch is expected to check the well.
  auto appear = [&](int frame) {
    for (int k = 0; k < 3; ++k)
      m.display.CopyBlock(dia::kCell * frame, dia::kFrameStoreY, dia::kSpawnX,
                          dia::kSpawnY + dia::kCell * k, dia::kCellBytes, dia::kCell);
  };
  soak::DiaLineWatch watch;
  // Starts as true, so the first look has to clear it itself.
  bool checked = true;
  EXPECT_EQ(watch.Look(m, checked), "");
  EXPECT_FALSE(checked) << "no column appears";
  // Two balls of colour 2 on a rising diagonal and one of another colour.
  put(0, 16, 2);
  put(1, 15, 2);
  put(2, 14, 3);
  appear(0);
  EXPECT_EQ(watch.Look(m, checked), "");
  EXPECT_TRUE(checked);
  EXPECT_EQ(watch.Look(m, checked), "");
  EXPECT_FALSE(checked) << "once per column";
  // Moves the column on to a later frame, and the look after it lets the watch see that. The next
  // frame 0 then counts as a new column and not as the one already checked.
  appear(1);
  watch.Look(m, checked);
  // Recolours the third ball, so that columns 0, 1 and 2 at rows 16, 15 and 14 all hold colour 2.
  // The message names the top right end of this line.
  put(2, 14, 2);
  appear(0);
  EXPECT_NE(watch.Look(m, checked).find("line of three left in the well from column 2, row 14"),
            std::string::npos);
}

}  // namespace
}  // namespace keltar::testing
