// The tools beside the game never destroy a player's files: the data-file
// generator leaves existing level and highscore files alone unless forced,
// and play.sh refreshes the pictures of run/ but copies a level or highscore
// file only where none (or an empty one) is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/reliability/reliability_fixture.h"

namespace keltar::testing {
namespace {

namespace fs = std::filesystem;

class ToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("keltar_tools_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs a shell command; returns its exit status and keeps its output.
  int Shell(const std::string& command) {
    output_.clear();
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) output_ += buf;
    const int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static fs::path DataDir() { return CommittedDataDir(); }

  fs::path dir_;
  std::string output_;
};

constexpr const char* kPlayerFiles[] = {"KELTA1-B.PQ", "KELTA1-C.PQ", "BALLSCR.PQ", "COBRASCR.PQ",
                                        "DIASCR.PQ"};

TEST_F(ToolsTest, DatagenLeavesAPlayersFilesAlone) {
  for (const char* name : kPlayerFiles) {
    SCOPED_TRACE(name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WriteFile(dir_ / name, "a player's own");
    EXPECT_EQ(Shell(std::string(KELTAR_DATAGEN) + " " + dir_.string()), 1);
    EXPECT_NE(output_.find(name), std::string::npos) << output_;
    EXPECT_NE(output_.find("--force"), std::string::npos) << output_;
    // Nothing at all was written, pictures neither.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
    EXPECT_EQ(ReadFile(dir_ / name), "a player's own");
  }
}

TEST_F(ToolsTest, DatagenForcedWritesOverThem) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "generating takes minutes under the sanitizers; the plain build runs this";
#endif
  WriteFile(dir_ / "DIASCR.PQ", "a player's own");
  EXPECT_EQ(Shell(std::string(KELTAR_DATAGEN) + " " + dir_.string() + " --force"), 0) << output_;
  EXPECT_TRUE(ReadFile(dir_ / "DIASCR.PQ") == ReadFile(DataDir() / "DIASCR.PQ"));
}

// What play.sh leaves in run/ for each thing it may find there.
TEST_F(ToolsTest, PlayScriptRefreshesPicturesAndKeepsAPlayersFiles) {
  const fs::path run = dir_ / "run";
  fs::create_directories(run);
  const std::string kept = "a player's own";
  struct Case {
    const char* name;
    const char* there;  // what run/ holds before: "", "empty", "other", "fifo"
    bool fresh;         // the file of data/ afterwards
  };
  const Case cases[] = {
      {"KEL1PIC1.PQ", "other", true}, {"KEL1PIC2.PQ", "", true}, {"KELTA1-B.PQ", "other", false},
      {"KELTA1-C.PQ", "empty", true}, {"BALLSCR.PQ", "", true},  {"COBRASCR.PQ", "other", false},
      {"DIASCR.PQ", "fifo", false},
  };
  for (const Case& c : cases) {
    const std::string there = c.there;
    if (there == "empty") WriteFile(run / c.name, "");
    if (there == "other") WriteFile(run / c.name, kept);
    if (there == "fifo") {
      ASSERT_EQ(::mkfifo((run / c.name).c_str(), 0644), 0);
    }
  }
  // A FIFO must not hold the script: it is left for keltar to refuse.
  ASSERT_EQ(Shell("timeout 20 " + std::string(KELTAR_PLAY_SH) + " --prepare-run-dir " +
                  DataDir().string() + " " + run.string()),
            0)
      << output_;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.there) == "fifo") {
      EXPECT_TRUE(fs::is_fifo(run / c.name));
    } else if (c.fresh) {
      EXPECT_TRUE(ReadFile(run / c.name) == ReadFile(DataDir() / c.name));
    } else {
      EXPECT_EQ(ReadFile(run / c.name), kept);
    }
  }
}

}  // namespace
}  // namespace keltar::testing
