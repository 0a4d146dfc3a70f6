// Two keltar programs on one directory, each a process of its own: a save
// works on the file as it is on disk when it is made, so neither undoes
// what the other saved, and a file replaced by hand keeps its records.
// A gate in a child holds it at a chosen moment (in the name entry, in the
// editor) while the other one saves.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>

#include "tests/reliability/reliability_fixture.h"

namespace keltar::testing {
namespace {

namespace fs = std::filesystem;

constexpr Keystroke kF4 = Keystroke::Extended(62);
constexpr std::size_t kLevelRecord = 360;
constexpr std::size_t kHomeCell = 40;  // the editor's first cell, column 1 of row 3

class TwoPrograms : public ReliabilityTest {
 protected:
  // The stand-in game ends with `score` points in round 3.
  void GameOverWith(std::int32_t score) {
    games_[2] = [score](Machine& m, Services& s) {
      m.vars.Score = score;
      int again = 0;
      s.ShowHighscores(0, 3, 1, 1, 1, again);
      return SubmenuResult::kScreenUsed;
    };
  }
  // The program in this child stops at `t` until the test lets it go on.
  void GateAt(double t) {
    At(t, [this](Machine&) {
      if (gate_ != nullptr) gate_->Reached();
    });
  }
  // A child running the program; `gated` makes it stop at its gate.
  std::unique_ptr<Child> Start(const std::string& file, bool gated) {
    return std::make_unique<Child>([this, file, gated](std::string& report, const Child::Gate& g) {
      if (gated) gate_ = &g;
      const int status = RunAndReport(file, report);
      report += "\n" + std::to_string(place_two_cells_);
      return status;
    });
  }

  // The editor of KELTAR-BALL: a block set at its first cell of the round
  // (after F4 when `next`), saved on leaving; then the end of the program.
  // The gate, when the child has one, is just after the editor opened.
  void DriveEditor(bool next) {
    p_.Wait(0.5);
    Keys({kEnter});
    Keys({kDown, kDown, kDown, kEnter});
    p_.Wait(0.5);
    GateAt(p_.ScriptTime());
    p_.Wait(0.1);
    if (next) {
      Keys({kF4});
      p_.Wait(0.3);
    }
    Keys({Keystroke::Ordinary(key::kSpace), kEsc});
    p_.Wait(0.3);
    Keys({Keystroke::Ordinary('y')});
    p_.Wait(1);
    Keys({kEsc});
    p_.Wait(1.5);
    Keys({kEsc, kEsc, kEnter}, 0.3);
    StopAt(p_.ScriptTime() + 2);
  }

  // How many name cells place 2 of the table after a game shows: the
  // solid glyphs of the test font in colour 15 over the stripes (the blank
  // made blank for this).
  void CountPlaceTwoAt(double t) {
    font_.glyphs[' '].fill(0);
    At(t, [this](Machine& m) {
      place_two_cells_ = 0;
      for (int k = 0; k < 10; ++k)
        if (m.display.ReadPixel(232 + 8 * k + 3, 140 + 50 + 32 + 4) == 15) ++place_two_cells_;
    });
  }

  static std::string Flipped(std::string levels, int round) {
    char& c = levels[std::size_t(round - 1) * kLevelRecord + kHomeCell];
    c = c == '1' ? '0' : '1';
    return levels;
  }

  const Child::Gate* gate_ = nullptr;
  int place_two_cells_ = -1;
};

// Both players are in the name entry; the second one's Enter comes while the
// first is still typing. Both entries are in the table, and the first
// player's screen shows the table as saved, the other's entry at place 2.
TEST_F(TwoPrograms, TwoHighscoresEnteredAtOnceAreBothKept) {
  Drive(Save::kHighscore);
  GateAt(0.9);  // in the name entry, before "abc"
  CountPlaceTwoAt(2.0);

  GameOverWith(5000);
  const auto first = Start("BALLSCR.PQ", true);
  ASSERT_TRUE(first->AwaitGate());
  GameOverWith(3000);
  const ChildRun second = Start("BALLSCR.PQ", false)->Wait();
  ASSERT_TRUE(second.exited) << second.err;
  EXPECT_EQ(second.status, 0) << second.err;
  first->Release();
  const ChildRun run = first->Wait();
  ASSERT_TRUE(run.exited) << run.err;
  EXPECT_EQ(run.status, 0) << run.err;

  const std::string table = ReadFile(dir_ / "BALLSCR.PQ");
  EXPECT_TRUE(table == ScoreRecord("ABC", "5000", "3") + ScoreRecord("ABC", "3000", "3") +
                           TenPlayers().substr(0, 8 * 27))
      << table;
  EXPECT_EQ(run.report.substr(run.report.rfind('\n') + 1), "3") << "place 2 as shown";
}

// Two editors on the same level file: the first saves round 1, then the
// second, opened before that save, saves round 2. Both boxes are saved.
TEST_F(TwoPrograms, TwoEditorsKeepEachOthersBoxes) {
  const std::string old_levels = ReadFile(dir_ / "KELTA1-B.PQ");
  DriveEditor(true);
  const auto second = Start("KELTA1-B.PQ", true);
  ASSERT_TRUE(second->AwaitGate());

  // The first editor, run to its end while the second one waits.
  p_ = HeadlessPlatform();
  p_.SetTimeLimit(600);
  DriveEditor(false);
  const ChildRun first = Start("KELTA1-B.PQ", false)->Wait();
  ASSERT_TRUE(first.exited) << first.err;
  ASSERT_EQ(ReadFile(dir_ / "KELTA1-B.PQ"), Flipped(old_levels, 1));

  second->Release();
  const ChildRun run = second->Wait();
  ASSERT_TRUE(run.exited) << run.err;
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(ReadFile(dir_ / "KELTA1-B.PQ") == Flipped(Flipped(old_levels, 1), 2))
      << "a box the other editor saved is lost";
}

// A level file put in place by hand (mv) while the editor is open: the save
// changes the round edited in that file and keeps its other rounds.
TEST_F(TwoPrograms, ALevelFileReplacedWhileEditingKeepsItsRounds) {
  const std::string old_levels = ReadFile(dir_ / "KELTA1-B.PQ");
  std::string replacement = old_levels;
  replacement.replace(4 * kLevelRecord, kLevelRecord, std::string(kLevelRecord, '1'));
  DriveEditor(false);
  const auto editor = Start("KELTA1-B.PQ", true);
  ASSERT_TRUE(editor->AwaitGate());
  WriteFile(dir_ / "replacement", replacement);
  fs::rename(dir_ / "replacement", dir_ / "KELTA1-B.PQ");
  editor->Release();
  const ChildRun run = editor->Wait();
  ASSERT_TRUE(run.exited) << run.err;
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(ReadFile(dir_ / "KELTA1-B.PQ") == Flipped(replacement, 1))
      << "the records of the file put in place are lost";
}

// A lock that another program holds past the lock wait: the save ends
// through DISK ERROR with the reason on standard error, the table as it was.
TEST_F(TwoPrograms, ALockHeldTooLongEndsThroughDiskError) {
  const std::string before = ReadFile(dir_ / "BALLSCR.PQ");
  Drive(Save::kHighscore);
  At(0.05, [](Machine& m) { m.files.SetLockWait(0.3); });
  const int held = ::open((dir_ / "BALLSCR.PQ").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const ChildRun run =
      RunInChild([&](std::string& report) { return RunAndReport("BALLSCR.PQ", report); });
  ::close(held);
  ASSERT_TRUE(run.exited) << run.err;
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "keltar: BALLSCR.PQ: locked by another program for 0.3 s\n");
  const Seen seen = Parse(run.report);
  EXPECT_TRUE(seen.box);
  EXPECT_EQ(seen.others, "");
  EXPECT_TRUE(seen.bytes == before);
}

}  // namespace
}  // namespace keltar::testing
