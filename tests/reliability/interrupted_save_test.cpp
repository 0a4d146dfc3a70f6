// A save that fails or is killed at any of its steps: the file then holds the
// old contents or the new ones, byte for byte, never a mixture, and no
// temporary file stays behind. Every step a save takes on the disk is a place
// where the fault injector is asked, so the cases go through all of them in
// turn.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <ostream>

#include "tests/reliability/reliability_fixture.h"

namespace keltar::testing {
namespace {

namespace fs = std::filesystem;

enum class Interruption { kFailure, kKill };

struct SaveInterruption {
  Save save;
  Interruption how;
  const char* what;
  friend std::ostream& operator<<(std::ostream& os, const SaveInterruption& s) {
    return os << s.what;
  }
};

class InterruptedSave : public ReliabilityTest,
                        public ::testing::WithParamInterface<SaveInterruption> {
 protected:
  // The injector goes in as soon as the program runs; it counts the save's
  // steps on `file`, and step `fault_at_` (from 1) fails with EIO or kills the
  // program. 0 lets every step run.
  void InjectFaults(const std::string& file, Interruption how) {
    At(0.05, [this, file, how](Machine& m) {
      m.files.SetFaultInjector([this, file, how](FileOp op, std::string_view name) {
        if (op != FileOp::kWrite || name != file) return 0;
        if (++steps_ != fault_at_) return 0;
        if (how == Interruption::kKill) ::raise(SIGKILL);
        return EIO;
      });
    });
  }
  // Runs the program in a child with the fault at that step; its report
  // starts with the number of steps the save asked for.
  ChildRun RunWith(const std::string& file, int at) {
    fault_at_ = at;
    return RunInChild([&](std::string& report) {
      const int status = RunAndReport(file, report);
      report = std::to_string(steps_) + "\n" + report;
      return status;
    });
  }

  int fault_at_ = 0, steps_ = 0;
};

TEST_P(InterruptedSave, LeavesTheOldOrTheNewFileAtEveryStep) {
  const SaveInterruption& c = GetParam();
  const std::string file = FileOf(c.save);
  const fs::path path = dir_ / file;
  const std::string old_bytes = ReadFile(path);
  Drive(c.save);
  InjectFaults(file, c.how);

  // Without a fault: the new contents, and how many steps the save takes.
  const ChildRun clean = RunWith(file, 0);
  ASSERT_TRUE(clean.exited) << clean.err;
  const std::size_t line = clean.report.find('\n');
  const int steps = std::stoi(clean.report.substr(0, line));
  const Seen saved = Parse(clean.report.substr(line + 1));
  EXPECT_FALSE(saved.box);
  EXPECT_NE(clean.status, 1);
  const std::string new_bytes = saved.bytes;
  ASSERT_NE(new_bytes, old_bytes);
  if (c.save == Save::kHighscore) {
    // Place 1 is the new best score; the old places move down one, the old
    // tenth is gone.
    EXPECT_TRUE(new_bytes == ScoreRecord("ABC", "5000", "3") + old_bytes.substr(0, 9 * 27));
  } else {
    EXPECT_EQ(new_bytes.size(), old_bytes.size());
  }
  ASSERT_GE(steps, 4) << "create, write, flush and rename at the least";
  RecordProperty("save_steps", steps);

  int left_behind = 0;  // kills that left a temporary file
  for (int at = 1; at <= steps; ++at) {
    SCOPED_TRACE("step " + std::to_string(at) + " of " + std::to_string(steps));
    WriteFile(path, old_bytes);
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().rfind(file + ".", 0) == 0) fs::remove(e.path());

    const ChildRun run = RunWith(file, at);
    std::string bytes;
    if (c.how == Interruption::kKill) {
      EXPECT_EQ(run.signal, SIGKILL);
      bytes = ReadFile(path);
      // The new file has no name until just before the rename: only a kill
      // between the two leaves it behind, and the next save clears it away.
      const Seen now = Parse(Describe(file));
      if (!now.others.empty()) {
        ++left_behind;
        EXPECT_EQ(now.others.rfind(file + ".saving-", 0), 0u) << now.others;
        const ChildRun next = RunWith(file, 0);
        EXPECT_EQ(Parse(next.report.substr(next.report.find('\n') + 1)).others, "")
            << "the next save leaves " << now.others;
      }
    } else {
      ASSERT_TRUE(run.exited) << "ended by signal " << run.signal << "\n" << run.err;
      const Seen seen = Parse(run.report.substr(run.report.find('\n') + 1));
      EXPECT_EQ(run.status, 1);
      EXPECT_TRUE(seen.box) << "no DISK ERROR box naming " << file;
      EXPECT_EQ(run.err, "keltar: " + file + ": Input/output error\n");
      EXPECT_EQ(seen.others, "") << "a temporary file left behind";
      bytes = seen.bytes;
    }
    EXPECT_TRUE(bytes == old_bytes || bytes == new_bytes)
        << file << " holds " << bytes.size() << " bytes of neither the old nor the new contents";
  }
  if (c.how == Interruption::kKill) {
    // Where files can be made without a name, only the kill between the
    // link and the rename leaves one.
    const int unnamed = ::open(dir_.c_str(), O_TMPFILE | O_RDWR, 0600);
    if (unnamed >= 0) {
      ::close(unnamed);
      EXPECT_EQ(left_behind, 1) << "kills that left a temporary file";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Saves, InterruptedSave,
    ::testing::Values(SaveInterruption{Save::kHighscore, Interruption::kFailure, "HighscoreFails"},
                      SaveInterruption{Save::kHighscore, Interruption::kKill, "HighscoreKilled"},
                      SaveInterruption{Save::kLevel, Interruption::kFailure, "LevelFails"},
                      SaveInterruption{Save::kLevel, Interruption::kKill, "LevelKilled"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace keltar::testing
