/*
 * Runs ParseCommandLine over tables of argument lists and compares the CommandLine it returns,
 * without starting the program. The first test takes lists that must parse to a run and checks the
 * option values. The second takes help and version requests and faulty lists, and checks the
 * chosen action and a piece of the error text.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace keltar {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, ReadsEveryOptionInEitherSpelling) {
  struct {
    // Without the program's own name: a bare word such as "run" counts as a usage error.
    std::vector<std::string> args;
    std::optional<std::string> dir;
    bool fullscreen;
    // 0 when no scale was given; it cannot be mistaken for a given one, since those run from 1 to
    // 8.
    int scale;
    bool mute;
  } cases[] = {
      {{}, std::nullopt, false, 0, false},
      {{"--dir", "/tmp/x y"}, "/tmp/x y", false, 0, false},
      {{"--dir=rel/dir"}, "rel/dir", false, 0, false},
      {{"--fullscreen", "--scale", "3"}, std::nullopt, true, 3, false},
      {{"--scale=1", "--mute"}, std::nullopt, false, 1, true},
      {{"--scale", "8", "--dir", "--mute"},
       "--mute",
       false,
       8,
       false},  // a value may look like an option
  };
  for (const auto& c : cases) {
    const CommandLine got = ParseCommandLine(c.args);
    const std::string what = ::testing::PrintToString(c.args);
    EXPECT_EQ(got.action, Action::kRun) << what << ": " << got.error;
    EXPECT_EQ(got.dir, c.dir) << what;
    EXPECT_EQ(got.fullscreen, c.fullscreen) << what;
    EXPECT_EQ(got.scale, c.scale) << what;
    EXPECT_EQ(got.mute, c.mute) << what;
    // No row above passes --lang, so the language must stay unset; the two set values follow
    // below.
    EXPECT_FALSE(got.language) << what;
  }
  EXPECT_EQ(ParseCommandLine({"--lang", "en"}).language, Language::kEnglish);
  EXPECT_EQ(ParseCommandLine({"--lang=de"}).language, Language::kGerman);
}

// Help outranks a mistake found before it: "--bogus --help" yields kHelp, so parsing cannot stop
// at the first bad argument.
TEST(CommandLine, HelpAndVersionWinAndMistakesAreUsageErrors) {
  struct {
    std::vector<std::string> args;
    Action action;
    std::string error_mentions;
  } cases[] = {
      {{"--help"}, Action::kHelp, ""},
      {{"-h"}, Action::kHelp, ""},
      {{"--version"}, Action::kVersion, ""},
      {{"--bogus", "--help"}, Action::kHelp, ""},
      {{"--version", "--help"}, Action::kHelp, ""},
      {{"--bogus"}, Action::kUsageError, "--bogus"},
      {{"run"}, Action::kUsageError, "'run'"},
      {{"--dir"}, Action::kUsageError, "--dir"},
      {{"--dir="}, Action::kUsageError, "--dir"},
      {{"--scale"}, Action::kUsageError, "--scale"},
      {{"--scale", "0"}, Action::kUsageError, "1 to 8"},
      {{"--scale", "9"}, Action::kUsageError, "1 to 8"},
      {{"--scale=2x"}, Action::kUsageError, "--scale"},
      {{"--scale", "-1"}, Action::kUsageError, "--scale"},
      {{"--fullscreen=yes"}, Action::kUsageError, "--fullscreen=yes"},
      {{"--mutex"}, Action::kUsageError, "--mutex"},
      {{"--lang"}, Action::kUsageError, "--lang needs de or en"},
      {{"--lang", "fr"}, Action::kUsageError, "--lang needs de or en"},
      // The first mistake is the one reported.
      {{"--one", "--two"}, Action::kUsageError, "--one"},
  };
  for (const auto& c : cases) {
    const CommandLine got = ParseCommandLine(c.args);
    const std::string what = ::testing::PrintToString(c.args);
    EXPECT_EQ(got.action, c.action) << what;
    // Matched as a substring, so the wording around it may change: for "--scale 9" the error need
    // only contain "1 to 8".
    EXPECT_NE(got.error.find(c.error_mentions), std::string::npos) << what << ": " << got.error;
  }
}

}  // namespace
}  // namespace keltar
