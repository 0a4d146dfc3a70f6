/*
 * Gathers a player's choices from a config file, the locale and the command line into one
 * PlayerSettings. ReadConfig loads the file and hands its text to ParseConfig, which cuts it into
 * lines and lets Apply store each value. A bad line becomes a warning and the rest is still used.
 * The config fields are optional so that CombineSettings can tell "not named" from "set to no"
 * when it ranks the sources.
 */
#include "shell/settings.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

namespace keltar {

namespace {

// The result is a view into the caller's text and lives no longer than that. A carriage return
// counts as blank, so files with CRLF line ends parse as well.
std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    // Changes the ASCII letters alone, so the result does not depend on the locale and the bytes
    // of UTF-8 text stay as they are.
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return out;
}

std::optional<bool> ParseSwitch(std::string_view value) {
  const std::string v = Lower(value);
  if (v == "yes" || v == "true" || v == "on" || v == "1") return true;
  if (v == "no" || v == "false" || v == "off" || v == "0") return false;
  return std::nullopt;
}

std::optional<int> ParseWhole(std::string_view value, int lowest, int highest) {
  int n = 0;
  const char* end = value.data() + value.size();
  // Parsing must reach the very end, so "5x" and "+5" are refused. A number too large for an int
  // leaves n at 0 with all its digits consumed; the range check below is what turns it away, so
  // `lowest` must be above 0, as it is for both keys here.
  if (value.empty() || std::from_chars(value.data(), end, n).ptr != end) return std::nullopt;
  if (n < lowest || n > highest) return std::nullopt;
  return n;
}

// Sets the key's value; what is wrong with the line otherwise.
std::optional<std::string> Apply(ConfigSettings& c, const std::string& key,
                                 std::string_view value) {
  // Both helpers write the field only once the value is known to be good. A bad line therefore
  // leaves an earlier good one in force, and a later good line replaces it.
  const auto switch_of = [&](std::optional<bool>& field) -> std::optional<std::string> {
    const auto v = ParseSwitch(value);
    if (!v) return key + " takes yes or no, not '" + std::string(value) + "'";
    field = v;
    return std::nullopt;
  };
  const auto whole_of = [&](std::optional<int>& field, int lowest,
                            int highest) -> std::optional<std::string> {
    const auto v = ParseWhole(value, lowest, highest);
    if (!v) {
      return key + " takes a whole number from " + std::to_string(lowest) + " to " +
             std::to_string(highest) + ", not '" + std::string(value) + "'";
    }
    field = v;
    return std::nullopt;
  };
  if (key == "scale") return whole_of(c.scale, 1, kMaxScale);
  if (key == "tempo") return whole_of(c.tempo, kSlowestTempo, kQuickestTempo);
  if (key == "fullscreen") return switch_of(c.fullscreen);
  if (key == "mute") return switch_of(c.mute);
  if (key == "hold_when_unfocused") return switch_of(c.hold_when_unfocused);
  if (key == "language") {
    const auto v = ParseLanguage(value);
    if (!v) return "language takes de or en, not '" + std::string(value) + "'";
    c.language = v;
    return std::nullopt;
  }
  // Here a returned text means failure; success is nullopt, the reverse of the parsers above.
  return "unknown setting '" + key + "'";
}

}  // namespace

ConfigSettings ParseConfig(std::string_view text, const std::string& file) {
  ConfigSettings c;
  int number = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The text shrinks by one line on each pass; a last line without a newline empties it, which
    // ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before blank lines and comments are skipped, so warnings give the line number an
    // editor shows.
    ++number;
    // The comment is cut off before the '=' is looked for, so "# mute = yes" is skipped and no
    // value can contain a '#'. "Tempo = 7 # fast" becomes "Tempo = 7", then key "tempo" and value
    // "7".
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const auto warn = [&](const std::string& why) {
      c.warnings.push_back(file + ":" + std::to_string(number) + ": " + why + " (line ignored)");
    };
    // The first '=' divides the line; further ones belong to the value.
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
      warn("not a 'key = value' line: '" + std::string(line) + "'");
      continue;
    }
    const std::string key = Lower(Trim(line.substr(0, equals)));
    if (key.empty()) {
      warn("no key before '='");
      continue;
    }
    if (const auto wrong = Apply(c, key, Trim(line.substr(equals + 1)))) warn(*wrong);
  }
  return c;
}

std::filesystem::path ConfigPath(const std::string& xdg_config_home, const std::string& home) {
  // A relative XDG_CONFIG_HOME is ignored, as the XDG base directories want.
  if (!xdg_config_home.empty() && xdg_config_home[0] == '/') {
    return std::filesystem::path(xdg_config_home) / "keltar" / "keltar.conf";
  }
  // The empty path tells ReadConfig that there is no config file to look for.
  if (home.empty()) return {};
  return std::filesystem::path(home) / ".config" / "keltar" / "keltar.conf";
}

ConfigSettings ReadConfig(const std::filesystem::path& path) {
  if (path.empty()) return {};
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // Having no config file is normal and gives no warning.
  if (status.type() == std::filesystem::file_type::not_found) return {};
  const auto unusable = [&](const std::string& why) {
    ConfigSettings c;
    c.warnings.push_back(path.string() + ": " + why + "; the defaults are used");
    return c;
  };
  // Tested before opening, since opening a named pipe, for instance, could wait without end.
  if (!std::filesystem::is_regular_file(status)) return unusable("not a regular file");
  std::ifstream in(path, std::ios::binary);
  std::string text;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) return unusable("cannot be read");
  return ParseConfig(text, path.string());
}

std::optional<Language> ParseLanguage(std::string_view name) {
  const std::string n = Lower(name);
  if (n == "de" || n == "german" || n == "deutsch") return Language::kGerman;
  if (n == "en" || n == "english") return Language::kEnglish;
  return std::nullopt;
}

Language LanguageOfLocale(const std::string& lc_all, const std::string& lc_messages,
                          const std::string& lang) {
  std::string_view locale;
  // The first variable that is not empty decides alone, even if a later one names another
  // language.
  for (const std::string* v : {&lc_all, &lc_messages, &lang}) {
    if (!v->empty()) {
      locale = *v;
      break;
    }
  }
  // The language is what comes before the territory, the codeset and the modifier.
  const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
  // "de_AT.UTF-8" is cut to "de" and "C.UTF-8" to "C". The whole part is compared, so another
  // language code that begins with "de" does not count as German.
  if (language.empty() || language == "de" || language == "C" || language == "POSIX") {
    return Language::kGerman;
  }
  return Language::kEnglish;
}

PlayerSettings CombineSettings(const CommandLine& command, const ConfigSettings& config,
                               Language locale_language) {
  PlayerSettings s;
  s.scale = command.scale != 0 ? command.scale : config.scale.value_or(0);
  // Full screen and mute are joined by "or": the command line can turn them on, but cannot turn
  // off what the config file turned on.
  s.fullscreen = command.fullscreen || config.fullscreen.value_or(false);
  s.mute = command.mute || config.mute.value_or(false);
  s.hold_when_unfocused = config.hold_when_unfocused.value_or(true);
  s.run.language = command.language.value_or(config.language.value_or(locale_language));
  s.run.start_tempo = config.tempo.value_or(kMediumTempo);
  return s;
}

}  // namespace keltar
