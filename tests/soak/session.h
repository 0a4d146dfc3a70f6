#pragma once
// One soak session: the whole program, headless on the virtual clock, in a
// scratch directory with the committed data files, played from the main
// menu by a seeded generator of keys that looks at the screen the way a
// restless player would. Everything in it follows from the seed, so a seed
// replays its session exactly.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "platform/console_font.h"

namespace keltar::soak {

struct SessionResult {
  bool ok = true;
  std::string failure;            // what went wrong, when not ok
  std::set<std::string> reached;  // the places of the program the session got to
  double virtual_seconds = 0;
  long keys = 0;
  bool window_closed = false;  // ended by closing the window rather than END
  long dia_wells_checked = 0;  // new Dia columns at which the well was checked for lines
};

struct SessionOptions {
  std::filesystem::path data_dir;  // the committed data files
  std::filesystem::path scratch;   // where the session's own directory goes
  const Font* font = nullptr;
  bool trace = false;  // print every key and the screen it was typed on
  // A screenshot (PNG of the visible screen) at this virtual time, when given.
  double shot_at = -1;
  std::string shot_path;
};

SessionResult RunSession(std::uint64_t seed, const SessionOptions& options);

// The font of the sessions: the console font, or without one glyphs of its
// own, each different (the failure report is told by its digits, so they
// must not be blank).
Font SessionFont();

// Problems of the data files left in a run directory: each must be whole
// (records of the right length, level cells and highscore fields as the
// games write them, the tables in order), the pictures unchanged, and
// nothing else left behind. Empty when all is well.
std::string CheckDataFiles(const std::filesystem::path& dir, const std::filesystem::path& data_dir);

}  // namespace keltar::soak
