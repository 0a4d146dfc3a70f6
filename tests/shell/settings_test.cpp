/*
 * Pins down how the player settings come about: a language derived from the locale variables, a
 * config text parsed into values and warnings, the path of that text, and the merge of command
 * line, file and locale. The parser tests pass text straight in, so line numbers and messages can
 * be compared exactly; the ReadConfig test works on real files in a directory of its own. A
 * setting the file leaves out stays unset, and the merge relies on that to tell "not given" from
 * "given as no".
 */
#include "shell/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace keltar {
namespace {

TEST(LanguageOfLocale, GermanForGermanOrNoLanguageEnglishForEveryOther) {
  // The variables stand in order of precedence, and an empty string counts as unset. "C" names no
  // language but is set, so it ends the search: with "C" before "en_US.UTF-8" the answer is
  // German.
  const struct {
    const char *lc_all, *lc_messages, *lang;
    Language expected;
  } cases[] = {
      {"", "", "", Language::kGerman},  // nothing set
      {"", "", "de_DE.UTF-8", Language::kGerman},
      {"", "", "de_AT@euro", Language::kGerman},
      {"", "", "de", Language::kGerman},
      {"", "", "C", Language::kGerman},
      {"", "", "C.UTF-8", Language::kGerman},
      {"", "", "POSIX", Language::kGerman},
      {"", "", "en_US.UTF-8", Language::kEnglish},
      {"", "", "fr_FR.UTF-8", Language::kEnglish},
      {"", "", "dea_XX", Language::kEnglish},  // not German, only starting alike
      // The first one set decides.
      {"en_GB.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", Language::kEnglish},
      {"", "en_GB.UTF-8", "de_DE.UTF-8", Language::kEnglish},
      {"", "C", "en_US.UTF-8", Language::kGerman},
      {"de_CH.UTF-8", "", "en_US.UTF-8", Language::kGerman},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageOfLocale(c.lc_all, c.lc_messages, c.lang), c.expected)
        << c.lc_all << " / " << c.lc_messages << " / " << c.lang;
  }
}

TEST(ConfigFile, ReadsEverySettingWithCommentsAndBlanks) {
  // Each line differs in form: spaces around '=' or none, leading blanks, a trailing comment, a CR
  // before the line end, and capitals in key and value.
  const ConfigSettings c = ParseConfig(
      "# keltar settings\n"
      "\n"
      "scale = 3\n"
      "  fullscreen=yes   # comment after a value\n"
      "mute = off\r\n"
      "Language = EN\n"
      "tempo = 7\n"
      "hold_when_unfocused = false\n",
      "keltar.conf");
  // The streamed part runs only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(c.warnings.empty()) << c.warnings.front();
  EXPECT_EQ(c.scale, 3);
  EXPECT_EQ(c.fullscreen, true);
  // An unset value would not equal false, so this also proves that the line was read.
  EXPECT_EQ(c.mute, false);
  EXPECT_EQ(c.language, Language::kEnglish);
  EXPECT_EQ(c.tempo, 7);
  EXPECT_EQ(c.hold_when_unfocused, false);
}

TEST(ConfigFile, ABadLineGivesOneWarningNamingItAndTheRestIsUsed) {
  const ConfigSettings c = ParseConfig(
      "scale = 2\n"
      "colour = red\n"        // 2: no such setting
      "tempo = 10\n"          // 3: out of range
      "mute\n"                // 4: no value
      "fullscreen = maybe\n"  // 5
      "language = fr\n"       // 6
      "scale = 2x\n"          // 7: the earlier scale stays
      " = yes\n"              // 8
      "mute = 1\n",
      "/home/p/.config/keltar/keltar.conf");
  // This must stop the test on a mismatch, because the loop below indexes the seven expected texts
  // by the number of warnings.
  ASSERT_EQ(c.warnings.size(), 7u);
  const char* const expected[] = {
      "/home/p/.config/keltar/keltar.conf:2: unknown setting 'colour' (line ignored)",
      "/home/p/.config/keltar/keltar.conf:3: tempo takes a whole number from 1 to 9, not '10' "
      "(line ignored)",
      "/home/p/.config/keltar/keltar.conf:4: not a 'key = value' line: 'mute' (line ignored)",
      "/home/p/.config/keltar/keltar.conf:5: fullscreen takes yes or no, not 'maybe' (line "
      "ignored)",
      "/home/p/.config/keltar/keltar.conf:6: language takes de or en, not 'fr' (line ignored)",
      "/home/p/.config/keltar/keltar.conf:7: scale takes a whole number from 1 to 8, not '2x' "
      "(line ignored)",
      "/home/p/.config/keltar/keltar.conf:8: no key before '=' (line ignored)",
  };
  for (std::size_t i = 0; i < c.warnings.size(); ++i) EXPECT_EQ(c.warnings[i], expected[i]);
  EXPECT_EQ(c.scale, 2);
  EXPECT_EQ(c.mute, true);
  EXPECT_FALSE(c.tempo);
  EXPECT_FALSE(c.fullscreen);
  EXPECT_FALSE(c.language);
}

TEST(ConfigFile, LivesUnderXdgConfigHomeOrTheHomesConfig) {
  EXPECT_EQ(ConfigPath("/x/conf", "/home/p"), "/x/conf/keltar/keltar.conf");
  EXPECT_EQ(ConfigPath("", "/home/p"), "/home/p/.config/keltar/keltar.conf");
  // A relative XDG path is passed over as if it were unset.
  EXPECT_EQ(ConfigPath("relative", "/home/p"), "/home/p/.config/keltar/keltar.conf");
  // With neither directory known there is no path at all, and ReadConfig takes the empty path
  // quietly.
  EXPECT_EQ(ConfigPath("", ""), "");
}

TEST(ConfigFile, AMissingFileIsNoErrorAnUnusableOneOneWarning) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("keltar_conf_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "a-directory.conf");
  EXPECT_TRUE(ReadConfig(dir / "none.conf").warnings.empty());
  EXPECT_TRUE(ReadConfig("").warnings.empty());
  const ConfigSettings directory = ReadConfig(dir / "a-directory.conf");
  ASSERT_EQ(directory.warnings.size(), 1u);
  EXPECT_EQ(directory.warnings[0],
            (dir / "a-directory.conf").string() + ": not a regular file; the defaults are used");
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // ReadConfig opens the file.
  std::ofstream(dir / "keltar.conf") << "tempo = 2\nwhat\n";
  const ConfigSettings file = ReadConfig(dir / "keltar.conf");
  EXPECT_EQ(file.tempo, 2);
  ASSERT_EQ(file.warnings.size(), 1u);
  // Searching backwards from position 0 can match only at the very start, so this tests the prefix
  // and leaves the wording after it open.
  EXPECT_EQ(file.warnings[0].rfind((dir / "keltar.conf").string() + ":2: ", 0), 0u);
  // Root may read a file whatever its permissions, so the check would fail there.
  if (::geteuid() != 0) {
    fs::permissions(dir / "keltar.conf", fs::perms::none);
    const ConfigSettings locked = ReadConfig(dir / "keltar.conf");
    ASSERT_EQ(locked.warnings.size(), 1u);
    EXPECT_NE(locked.warnings[0].find("cannot be read"), std::string::npos);
    EXPECT_FALSE(locked.tempo);
  }
  fs::remove_all(dir);
}

TEST(CombineSettings, TheCommandLineWinsOverTheFileWhichWinsOverTheLocale) {
  ConfigSettings file;
  const PlayerSettings defaults = CombineSettings({}, file, Language::kEnglish);
  EXPECT_EQ(defaults.scale, 0);
  EXPECT_FALSE(defaults.fullscreen);
  EXPECT_FALSE(defaults.mute);
  EXPECT_TRUE(defaults.hold_when_unfocused);
  EXPECT_EQ(defaults.run.language, Language::kEnglish);
  EXPECT_EQ(defaults.run.start_tempo, 5);

  // Every value here differs from the default checked above, so none of the next checks can pass
  // by accident.
  file.scale = 2;
  file.fullscreen = true;
  file.mute = true;
  file.language = Language::kGerman;
  file.tempo = 8;
  file.hold_when_unfocused = false;
  const PlayerSettings from_file = CombineSettings({}, file, Language::kEnglish);
  EXPECT_EQ(from_file.scale, 2);
  EXPECT_TRUE(from_file.fullscreen);
  EXPECT_TRUE(from_file.mute);
  EXPECT_FALSE(from_file.hold_when_unfocused);
  EXPECT_EQ(from_file.run.language, Language::kGerman);
  EXPECT_EQ(from_file.run.start_tempo, 8);

  // Only two options are given; the tempo, unset here, falls through to the file's 8.
  CommandLine command;
  command.scale = 4;
  command.language = Language::kEnglish;
  const PlayerSettings both = CombineSettings(command, file, Language::kGerman);
  EXPECT_EQ(both.scale, 4);
  EXPECT_EQ(both.run.language, Language::kEnglish);
  EXPECT_EQ(both.run.start_tempo, 8);
}

}  // namespace
}  // namespace keltar
