#pragma once
// The command line of keltar. Parsed before anything else is touched, so
// --help and --version work without a font or a display.
#include <optional>
#include <string>
#include <vector>

#include "machine/run_settings.h"

namespace keltar {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  std::optional<std::string> dir;  // --dir: where to play
  bool fullscreen = false;
  int scale = 0;  // --scale: the window at scale x 640 x 480; 0 the largest that fits
  bool mute = false;
  std::optional<std::string> record;  // --record: write the run to this file
  std::optional<std::string> play;    // --play: replay this recording
  bool headless = false;              // --headless (with --play): no window, as fast as it runs
  bool screens = false;               // --screens (with --play): print the screen at each key
  bool force = false;  // --force (with --play): replay a recording that does not match
  std::optional<Language> language;  // --lang
  std::string error;                 // what was wrong, for kUsageError
};

inline constexpr int kMaxScale = 8;

// The arguments after the program name. --help or --version anywhere wins
// over the rest; anything unknown is a usage error.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The usage text that --help prints on standard output.
std::string UsageText();

}  // namespace keltar
