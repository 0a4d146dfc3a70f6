#pragma once
// How the player set the program up for one run (config file, command line,
// locale); fixed before the machine starts.
namespace keltar {

// The language of the instruction pages, the dialog boxes and the text-mode
// messages. German is what the program has always shown; its own names
// (KELTAR-BALL, MAIN-MENUE, LENGHT and the like) are the same in both.
enum class Language { kGerman, kEnglish };

inline constexpr int kSlowestTempo = 1, kQuickestTempo = 9, kMediumTempo = 5;

struct RunSettings {
  Language language = Language::kGerman;
  // The tempo the program starts at, and where SET TEMPO puts its bar
  // when it opens; a tempo chosen there lasts for the rest of the run.
  int start_tempo = kMediumTempo;
};

}  // namespace keltar
