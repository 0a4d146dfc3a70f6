// The level editor on a level file of our own: the press cycle, what a save
// writes, the keys that change the box, and a write that fails.
#include "box_fixture.h"

namespace keltar::testing {
namespace {

constexpr Keystroke kF2 = Keystroke::Extended(scan::kF1 + 1),
                    kF3 = Keystroke::Extended(scan::kF1 + 2),
                    kF4 = Keystroke::Extended(scan::kF1 + 3),
                    kF5 = Keystroke::Extended(scan::kF1 + 4);
constexpr Keystroke kRight = Keystroke::Extended(scan::kRight), kSpace = Keystroke::Ordinary(' '),
                    kEsc = Keystroke::Ordinary(key::kEsc),
                    kEnter = Keystroke::Ordinary(key::kEnter);
Keystroke Char(char c) {
  return Keystroke::Ordinary(static_cast<unsigned char>(c));
}

class EditorTest : public BoxTest {
 protected:
  // Runs the editor on round 1 with the keys, each 0.3 s after the last
  // (time for a dialog to open or close); returns its last round.
  int Edit(std::initializer_list<Keystroke> keys) {
    p_.Wait(0.1);
    for (const auto& k : keys) p_.Key(k, 0.3);
    p_.SetTimeLimit(p_.ScriptTime() + 30);
    int round = 1;
    cobra::CobraBoard(m(), s(), cobra::BoardMode::kWithEditor, round);
    return round;
  }
  std::string Record(int n) { return ReadAll(LevelPath()).substr(std::size_t(n - 1) * 225, 225); }
  static char Cell(const std::string& record, int c, int r) {
    return record[std::size_t(cobra::CellByte(c, r))];
  }
};

TEST_F(EditorTest, PressesCycleEmptyObstacleMonsterAndTheSaveWritesWhatTheCellsShow) {
  // Row 0 and cells (1, 1), (2, 1) occupied; bytes 1..15 and a blank cell
  // byte of our own; cell (6, 6) will show a colour no piece has there.
  const std::string record =
      Box({"#M", ".#M...", "", "", "", "", "......x", "", "", "", "", "", "", "......x"}, 'u');
  UseBoxes({record, Box({"M"})});
  p_.At(0.05, [&] { m().display.SetPixel(32 + 32 * 6, 39 + 32 * 6, 5); });
  const int round = Edit({kSpace,                          // (0, 1) empty: an obstacle
                          kRight, kSpace,                  // (1, 1) obstacle: emptied
                          kRight, kSpace, kSpace, kSpace,  // (2, 1): empty, obstacle, monster
                          kRight, kSpace, kSpace, kSpace, kSpace,  // (3, 1): #, M, ., #
                          kEsc, Char('y')});
  EXPECT_EQ(round, 1);
  const std::string saved = Record(1);
  EXPECT_EQ(saved.substr(0, 15), std::string(15, 'u'));
  EXPECT_EQ(saved.substr(15, 15), "1M0000000000000");  // row 0 written back as it shows
  EXPECT_EQ(saved.substr(30, 15), "10M100000000000");
  EXPECT_EQ(Cell(saved, 6, 6), 'x');   // kept: its identity pixel showed colour 5
  EXPECT_EQ(Cell(saved, 6, 13), '0');  // drawn empty, saved as such
  EXPECT_EQ(Record(2), Box({"M"}));
}

TEST_F(EditorTest, DecliningToSaveKeepsTheFileAndTheTestPlayPlaysTheStoredBox) {
  const std::string record = Box({"", "", "", "M"});
  UseBoxes({record});
  std::string row0;
  char cell = 0;
  p_.At(0.95, [&] {
    row0 = ShownRow(0);
    cell = Shown(0, 1);
  });
  Edit({kSpace, kF2, Char('n'), kEsc /* ends the test play */, kEsc});
  // The snake in row 0, and cell (0, 1) empty as in the file.
  EXPECT_EQ(std::count(row0.begin(), row0.end(), 's'), 9);
  EXPECT_EQ(cell, '.');
  EXPECT_EQ(Record(1), record);
}

TEST_F(EditorTest, StepsAndFindsBoxesByNumber) {
  UseBoxes(std::vector<std::string>(99, Box({})));
  struct Case {
    const char* what;
    std::vector<Keystroke> keys;
    int round;
  };
  const Case cases[] = {
      {"F5 on round 1 does nothing", {kF5}, 1},
      {"F4 steps on", {kF4, kF4}, 3},
      {"7 and ENTER", {kF3, Char('7'), kEnter}, 7},
      {"00 is round 1", {kF3, Char('0'), Char('0')}, 1},
      {"a third digit cannot be typed", {kF3, Char('1'), Char('2'), Char('3')}, 12},
      {"backspace takes a digit back",
       {kF3, Char('4'), Keystroke::Ordinary(8), Char('5'), kEnter},
       5},
      {"F4 on round 99 does nothing", {kF3, Char('9'), Char('9'), kF4}, 99},
      {"F5 steps back", {kF3, Char('9'), Char('9'), kF5}, 98},
  };
  for (const Case& c : cases) {
    p_.Wait(0.1);
    for (const auto& k : c.keys) p_.Key(k, 0.5);
    p_.Key(kEsc, 0.3);
    int round = 1;
    cobra::CobraBoard(m(), s(), cobra::BoardMode::kWithEditor, round);
    EXPECT_EQ(round, c.round) << c.what;
  }
}

TEST_F(EditorTest, F4OnRound99AndF5OnRound1AskNothing) {
  UseBoxes(std::vector<std::string>(99, Box({})));
  // A change, then the key that does nothing: had it asked, the arrow and
  // SPACE after it would have gone to the question and the second cell
  // would stay empty.
  Edit({kSpace, kF5, kRight, kSpace, kEsc, Char('y')});
  EXPECT_EQ(Record(1).substr(30, 3), "110");
  Edit({kF3, Char('9'), Char('9'), kSpace, kF4, kRight, kSpace, kEsc, Char('y')});
  EXPECT_EQ(Record(99).substr(30, 3), "110");
}

TEST_F(EditorTest, AFailingWriteEndsThroughDiskErrorWithTheFileUnchanged) {
  const std::string record = Box({"", "M"});
  UseBoxes({record});
  m().files.SetFaultInjector(
      [](FileOp op, std::string_view) { return op == FileOp::kWrite ? 30 : 0; });
  m().files.OpenDataFile(cobra::kLevelFile, m().display);
  EXPECT_THROW(Edit({kSpace, kEsc, Char('y')}), DiskError);
  EXPECT_EQ(ReadAll(LevelPath()), record);
}

TEST_F(EditorTest, ALevelFileRemovedWhileEditingIsWrittenWholeAgainBySaving) {
  const std::string second = Box({"M", "#"});
  UseBoxes({Box({}), second});
  p_.At(0.05, [&] { std::filesystem::remove(LevelPath()); });
  Edit({kSpace, kEsc, Char('y')});
  ASSERT_TRUE(std::filesystem::exists(LevelPath()));
  EXPECT_EQ(Record(1).substr(30, 2), "10");
  EXPECT_EQ(Record(2), second);
}

}  // namespace
}  // namespace keltar::testing
