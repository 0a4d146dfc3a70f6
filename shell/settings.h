#pragma once
// What the player chose for a run, from three places: the command line wins
// over the config file ($XDG_CONFIG_HOME/keltar/keltar.conf), which wins over
// the defaults; the language, when neither names one, follows the locale.
//
// The config file holds lines of `key = value`; blank lines and comments
// (from # to the end of the line) are skipped. Keys:
//   scale = 1..8                     the window at N x 640 x 480
//   fullscreen = yes | no            start in full screen
//   mute = yes | no                  no sound
//   language = de | en               German or English texts
//   tempo = 1..9                     the tempo at start (SET TEMPO changes it for the run)
//   hold_when_unfocused = yes | no   the game holds while its window is away
// (true/false, on/off and 1/0 do for yes/no.) A line that is not one of
// these gives one warning naming the file and the line, and the rest is used.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/run_settings.h"
#include "shell/command_line.h"

namespace keltar {

// The settings of a config file; only what it names is set.
struct ConfigSettings {
  std::optional<int> scale;
  std::optional<bool> fullscreen, mute, hold_when_unfocused;
  std::optional<Language> language;
  std::optional<int> tempo;
  std::vector<std::string> warnings;  // one per bad line: "FILE:LINE: what is wrong"
};

// Reads the text of a config file; `file` names it in the warnings.
ConfigSettings ParseConfig(std::string_view text, const std::string& file);

// $XDG_CONFIG_HOME/keltar/keltar.conf, or ~/.config/keltar/keltar.conf when
// XDG_CONFIG_HOME is unset or not an absolute path; empty without either.
std::filesystem::path ConfigPath(const std::string& xdg_config_home, const std::string& home);

// Reads the config file at path: nothing when there is none; a file that
// cannot be read gives one warning.
ConfigSettings ReadConfig(const std::filesystem::path& path);

// "de" or "en" (also spelt "german", "deutsch", "english").
std::optional<Language> ParseLanguage(std::string_view name);

// The language of a locale given by LC_ALL, LC_MESSAGES and LANG, the first
// one set: German for German (de...), for C, C.UTF-8 and POSIX, and when none
// is set; English for every other language.
Language LanguageOfLocale(const std::string& lc_all, const std::string& lc_messages,
                          const std::string& lang);

struct PlayerSettings {
  int scale = 0;  // 0: the largest whole multiple that fits
  bool fullscreen = false;
  bool mute = false;
  bool hold_when_unfocused = true;
  RunSettings run;
};

// The command line over the config file over the defaults; the locale's
// language when neither names one.
PlayerSettings CombineSettings(const CommandLine& command, const ConfigSettings& config,
                               Language locale_language);

}  // namespace keltar
