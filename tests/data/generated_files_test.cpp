// The committed data files are what the generator writes, and have the
// sizes and fresh contents the game expects of them.
#include <sys/wait.h>
#include <unistd.h>

#include <array>

#include "tests/data/data_fixture.h"

namespace keltar::testing {
namespace {

constexpr std::array<const char*, 7> kFiles = {"KEL1PIC1.PQ", "KEL1PIC2.PQ", "KELTA1-B.PQ",
                                               "KELTA1-C.PQ", "BALLSCR.PQ",  "COBRASCR.PQ",
                                               "DIASCR.PQ"};

class GeneratorRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        std::filesystem::temp_directory_path() / ("keltar_datagen_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  static int Run(const std::string& args) {
    const int status =
        std::system((std::string(KELTAR_DATAGEN_PATH) + " " + args + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::filesystem::path dir_;
};

TEST_F(GeneratorRun, RegeneratesTheCommittedFilesByteForByte) {
  ASSERT_EQ(Run(dir_.string()), 0);
  for (const char* name : kFiles) {
    const std::string fresh = ReadFile(dir_ / name), committed = ReadFile(DataDir() / name);
    ASSERT_FALSE(committed.empty()) << name << " is not committed";
    EXPECT_TRUE(fresh == committed)
        << name << " differs from the committed file: run keltar-datagen data --force";
  }
}

TEST_F(GeneratorRun, RefusesAMissingOrUnwritableDirectory) {
  EXPECT_EQ(Run(""), 2);
  EXPECT_EQ(Run("--review"), 2);
  EXPECT_EQ(Run("/proc/keltar-no-such-dir"), 1);
}

TEST(DataFiles, LevelFilesHoldNinetyNineWholeRecords) {
  EXPECT_EQ(ReadFile(DataDir() / "KELTA1-B.PQ").size(), 99u * 360u);
  EXPECT_EQ(ReadFile(DataDir() / "KELTA1-C.PQ").size(), 99u * 225u);
}

TEST(DataFiles, HighscoreFilesAreFreshTables) {
  // Tag KELTRI and character 26, name KANDRIX, points 0 and round 0, each
  // field padded with blanks: what the game writes into a new file.
  const std::string fresh = std::string("KELTRI\x1A") + "KANDRIX   " + "0      " + "0  ";
  ASSERT_EQ(fresh.size(), 27u);
  for (const char* name : {"BALLSCR.PQ", "COBRASCR.PQ", "DIASCR.PQ"}) {
    const std::vector<std::string> records = Records(name, 27);
    EXPECT_EQ(ReadFile(DataDir() / name).size(), 270u) << name;
    ASSERT_EQ(records.size(), 10u) << name;
    for (const std::string& r : records) EXPECT_EQ(r, fresh) << name;
  }
}

}  // namespace
}  // namespace keltar::testing
