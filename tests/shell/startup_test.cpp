/*
 * Runs the program on a headless platform under conditions that stop it at startup, and checks
 * exit status 1 and the message at its exact text cell in both languages.
 */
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
  for (const auto& [language, text] :
       {std::pair{Language::kGerman,
                  "KELTAR I L\x8E"
                  "UFT NUR MIT VGA-KARTE"},
        std::pair{Language::kEnglish, "KELTAR I RUNS ONLY WITH A VGA CARD"}}) {
    HeadlessPlatform fresh;
    // A fresh platform per pass drops the text of the one before; otherwise TextAt, which returns
    // the first match, would find the old message.
    std::swap(p_, fresh);
    p_.SetDisplayAvailable(false);
    settings_.language = language;
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(TextAt(13, 25), text);
  }
}

TEST_F(StartupTest, AMissingPictureEndsWithItsName) {
  for (Language language : {Language::kGerman, Language::kEnglish}) {
    for (int n : {1, 2}) {
      HeadlessPlatform fresh;
      std::swap(p_, fresh);
      settings_.language = language;
      // Both pictures are written anew, since the pass before removed one and its absence would be
      // reported again.
      WriteTestPictures(dir_);
      const std::string file = "KEL1PIC" + std::to_string(n) + ".PQ";
      std::filesystem::remove(dir_ / file);
      EXPECT_EQ(Run(), 1);
      EXPECT_EQ(TextAt(13, 20), language == Language::kGerman
                                    ? "BILDDATEI  < " + file + " > NICHT VORHANDEN"
                                    : "PICTURE FILE  < " + file + " > NOT FOUND");
      EXPECT_FALSE(p_.display_open());
    }
  }
}

}  // namespace
}  // namespace keltar::testing
