#pragma once
// Everything the player reads that depends on the language: the rule texts of
// the instruction pages, the lines of the dialog boxes, the credit line and
// the messages of text mode, one table per language: texts_german.cpp (as
// the program has always shown them) and texts_english.cpp. All texts are
// code page 437. The places where they are drawn belong to the screens that
// draw them and are the same for every language, so each text fits where
// the German one goes.
#include <array>
#include <span>
#include <string_view>

#include "machine/run_settings.h"

namespace keltar {

// The panel shows at most this many lines of this many characters per screen.
inline constexpr std::size_t kInstructionLines = 12, kInstructionWidth = 37;

// The rule text of one game's page (its title is the program's own name and
// the same in every language).
struct InstructionPage {
  std::span<const std::string_view> first;
  std::span<const std::string_view> second;  // empty when the page has one screen
};

// The three lines of a dialog box, top to bottom; an empty one is not drawn.
using DialogLines = std::array<std::string_view, 3>;

struct Texts {
  // Ball, Cobra and Dia.
  std::array<InstructionPage, 3> instructions;

  DialogLines break_game;       // ESC in a game
  DialogLines trainer;          // the end of a TRAINER game
  DialogLines editor;           // leaving a level editor with changes
  DialogLines find_round;       // the round number input of the editors
  DialogLines congratulations;  // the name entry of a new highscore
  DialogLines disk_error;       // the file's name follows on the third line

  // The foot of the main menu, from text column 3.
  std::string_view credit_line;

  // Text mode, row 13: without the picture mode (from column 25), and a
  // missing picture (from column 20) as before + file name + after.
  std::string_view no_display;
  std::string_view picture_missing_before, picture_missing_after;
};

const Texts& GermanTexts();
const Texts& EnglishTexts();
const Texts& TextsFor(Language language);

// Page 1 Ball, 2 Cobra, 3 Dia; nothing for other numbers.
const InstructionPage* FindInstructionPage(const Texts& texts, int page);

}  // namespace keltar
