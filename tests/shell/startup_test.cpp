#include <gtest/gtest.h>

#include "shell_fixture.h"

namespace keltar::testing {
namespace {

class StartupTest : public ShellFixture {
 protected:
  std::string TextAt(int row, int column) {
    for (const auto& t : p_.text_output())
      if (t.row == row && t.column == column) return t.cp437;
    return "(nothing)";
  }
};

TEST_F(StartupTest, RefusesWithoutAPictureMode) {
  p_.SetDisplayAvailable(false);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(TextAt(13, 25),
            "KELTAR I L\x8E"
            "UFT NUR MIT VGA-KARTE");
}

TEST_F(StartupTest, AMissingPictureEndsWithItsName) {
  for (int n : {1, 2}) {
    HeadlessPlatform fresh;
    std::swap(p_, fresh);
    WriteTestPictures(dir_);
    std::filesystem::remove(dir_ / ("KEL1PIC" + std::to_string(n) + ".PQ"));
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(TextAt(13, 20), "BILDDATEI  < KEL1PIC" + std::to_string(n) + ".PQ > NICHT VORHANDEN");
    EXPECT_FALSE(p_.display_open());
  }
}

}  // namespace
}  // namespace keltar::testing
