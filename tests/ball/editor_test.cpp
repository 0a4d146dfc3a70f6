#include "ball/editor.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include "ball_fixture.h"

namespace keltar::testing {
namespace {

// The editor on a level file of the test's own, with keys 0.05 s apart from
// the start (the editor polls a thousand times a second).
class EditorTest : public BallBoardTest {
 protected:
  EditorTest() { m().vars.PlayMode = 1; }
  void Keys(std::initializer_list<Keystroke> keys) {
    for (const Keystroke& k : keys) platform_.Key(k, 0.05);
  }
  void Type(const std::string& text) {
    for (char c : text) Keys({Char(c)});
  }
  // Waits for a dialog box to open or close.
  void WaitForBox() { platform_.Wait(0.3); }
  void Run() { ball::RunEditor(m(), *s_, session_); }
  std::string Record(int round) {
    return ReadFile(LevelPath())
        .substr(std::size_t(round - 1) * ball::kRecordLength, ball::kRecordLength);
  }
  // The EDITOR / SAVE  CHANGES box is on the screen.
  bool AsksToSave() const { return ShowsText(200, 75, "EDITOR"); }
};

std::size_t Byte(int c, int r) {
  return std::size_t(ball::kColumns * (r - 1) + c - 1);
}

TEST_F(EditorTest, SpaceSetsAndRemovesBlocksWithinRowsThreeToEighteenAndSavingWritesTheScreen) {
  std::string round1(ball::kRecordLength, '0');
  round1[Byte(5, 1)] = '1';  // only the file puts blocks into the entry rows
  round1[Byte(1, 4)] = '1';
  UseLevels({round1, std::string(ball::kRecordLength, 'x')});
  // The cursor starts at (1, 3) and stays there against its limits.
  Keys({kUp, kLeft, kSpace, kDown, kSpace, kRight, kEnter, kRight, kSpace});
  for (int i = 0; i < 20; ++i) Keys({kDown});
  Keys({kSpace, kEsc});
  WaitForBox();
  Keys({Char('x'), Char('y')});
  Run();
  std::string expected(ball::kRecordLength, '0');
  for (auto [c, r] : {std::pair{5, 1}, {1, 3}, {3, 4}, {3, 18}}) expected[Byte(c, r)] = '1';
  EXPECT_EQ(Record(1), expected);
  EXPECT_EQ(Record(2), std::string(ball::kRecordLength, 'x'));  // other rounds untouched
  EXPECT_EQ(ReadFile(LevelPath()).size(), 2u * ball::kRecordLength);
}

TEST_F(EditorTest, DecliningToSaveDropsTheChangeAndTestPlayPlaysTheStoredBox) {
  const std::string empty(ball::kRecordLength, '0');
  UseLevels({empty});
  Keys({kSpace, F(2)});
  WaitForBox();
  Keys({Char('n')});
  char played = '?';
  platform_.At(platform_.ScriptTime() + 0.5, [&] { played = CellChar(1, 3); });
  platform_.Wait(1.0);
  Keys({kEsc});  // ends the test play at once ...
  platform_.Wait(0.2);
  Keys({kEsc});  // ... and nothing is left to save
  Run();
  EXPECT_EQ(played, '.');
  EXPECT_EQ(Record(1), empty);
  EXPECT_EQ(CellChar(1, 3), '.');
}

TEST_F(EditorTest, FindTakesAtMostTwoDigitsAndTheRoundIsClamped) {
  struct Case {
    const char* typed;
    int round;
  };
  // '\r' is Enter, '\b' Backspace.
  const Case cases[] = {{"7\r", 7},    {"0\r", 1},  {"00", 1}, {"\r3\r", 3},
                        {"4\b9\r", 9}, {"456", 45}, {"99", 99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    UseLevels({});
    Keys({F(3)});
    WaitForBox();
    Type(c.typed);
    WaitForBox();
    Keys({kEsc});
    Run();
    EXPECT_EQ(m().vars.RoundNumber, c.round);
  }
}

TEST_F(EditorTest, F4OnRound99AndF5OnRound1DoNothingNotEvenAsk) {
  UseLevels({});
  bool asked_on_f5 = true, asked_on_f4 = true, asked_on_esc = false;
  int round_after_f5 = 0, round_after_f4 = 0;
  Keys({kSpace, F(5)});
  platform_.At(platform_.ScriptTime() + 0.3, [&] {
    asked_on_f5 = AsksToSave();
    round_after_f5 = m_->vars.RoundNumber;
  });
  WaitForBox();
  Keys({F(3)});  // the changed box is dropped on the way
  WaitForBox();
  Keys({Char('n')});
  WaitForBox();
  Type("99");
  WaitForBox();
  Keys({kSpace, F(4)});
  platform_.At(platform_.ScriptTime() + 0.3, [&] {
    asked_on_f4 = AsksToSave();
    round_after_f4 = m_->vars.RoundNumber;
  });
  WaitForBox();
  Keys({kEsc});
  platform_.At(platform_.ScriptTime() + 0.3, [&] { asked_on_esc = AsksToSave(); });
  WaitForBox();
  Keys({Char('n')});
  Run();
  EXPECT_FALSE(asked_on_f5);
  EXPECT_EQ(round_after_f5, 1);
  EXPECT_FALSE(asked_on_f4);
  EXPECT_EQ(round_after_f4, 99);
  EXPECT_TRUE(asked_on_esc);
}

TEST_F(EditorTest, SavingBeyondTheEndOfTheFileExtendsItWithEmptyBoxes) {
  const std::string round1 = std::string(ball::kRecordLength - 1, '0') + '1';
  UseLevels({round1});
  Keys({F(3)});
  WaitForBox();
  Type("4\r");
  WaitForBox();
  Keys({kSpace, F(5)});  // F5 asks first
  WaitForBox();
  Keys({Char('Y')});
  WaitForBox();
  Keys({kEsc});
  Run();
  const std::string file = ReadFile(LevelPath());
  ASSERT_EQ(file.size(), 4u * ball::kRecordLength);
  EXPECT_EQ(Record(1), round1);
  // The rounds between are empty boxes.
  EXPECT_EQ(Record(2).find('1'), std::string::npos);
  EXPECT_EQ(Record(3).find('1'), std::string::npos);
  EXPECT_EQ(Record(4)[Byte(1, 3)], '1');
  EXPECT_EQ(m().vars.RoundNumber, 3);
  // Nothing else is left beside the file.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) files += e.is_regular_file();
  EXPECT_EQ(files, 2);  // the picture and the level file
}

// Files may not grow beyond a size while this lives, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    struct rlimit small = old_;
    small.rlim_cur = bytes;
    handler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, handler_);
  }

 private:
  struct rlimit old_ {};
  sighandler_t handler_;
};

// The editor reached from the main menu, for the ways a save can fail.
class EditorDiskTest : public BallFixture {
 protected:
  // EDITOR in the Ball submenu, a block at (1, 3), ESC and Y.
  void EditAndSave() {
    EnterSubmenu();
    Keys({kDown, kDown, kDown, kEnter});
    p_.Wait(0.5);
    Keys({Keystroke::Ordinary(key::kSpace), kEsc});
    p_.Wait(0.3);
    Keys({Keystroke::Ordinary('y')});
    At(p_.ScriptTime() + 1, [&](Machine& m) { disk_box = ShowsLetterAt(m, 112, 75, 'D'); });
    p_.Wait(1.5);
    Keys({kEnter});  // leaves the DISK ERROR box
  }
  bool disk_box = false;
};

TEST_F(EditorDiskTest, AWriteThatFailsEndsThroughDiskErrorAndLeavesTheFileAsItWas) {
  const std::string before = ReadFile(dir_ / "KELTA1-B.PQ");
  EditAndSave();
  int status = 0;
  {
    // The disk takes no file beyond 20000 bytes while the program runs.
    FileSizeLimit limit(20000);
    status = Run();
  }
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(disk_box);
  EXPECT_EQ(ReadFile(dir_ / "KELTA1-B.PQ"), before);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) files += e.is_regular_file();
  EXPECT_EQ(files, 7);  // no half-written file beside it
}

TEST_F(EditorDiskTest, AReadOnlyLevelFileCanBeEditedButNotSavedTo) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write to read-only files";
  const std::string before = ReadFile(dir_ / "KELTA1-B.PQ");
  std::filesystem::permissions(dir_ / "KELTA1-B.PQ", std::filesystem::perms::owner_read);
  EditAndSave();
  EXPECT_EQ(Run(), 1);
  EXPECT_TRUE(disk_box);
  EXPECT_EQ(ReadFile(dir_ / "KELTA1-B.PQ"), before);
}

}  // namespace
}  // namespace keltar::testing
