// The English texts, for players who read no German: the rules of each game
// with the keys that play it and how to turn the page.
#include "services/texts.h"

namespace keltar {

namespace {
// DrawLines starts at row 258 and moves down 16 for each entry, the empty one included, so the
// blank literal leaves a gap and the twelfth line lands on 258 + 11 * 16 = 434. All
// kInstructionLines are used: adding a line means dropping one.
constexpr std::string_view kBallFirst[] = {
    "KELTAR-BALL HAS 99 BOXES. IN THE",
    "EDITOR YOU CAN SET AND REMOVE BLOCKS",
    "AND TEST HOW HARD EACH BOX IS.",
    "THE SPACE LEFT FREE BY THE BLOCKS",
    "SETS THE LENGTH OF THE SNAKES AND",
    "HOW MANY SNAKES AND BOMBS YOU GET.",
    "A BOMB LETS ALL BALLS DROP AS LOW AS",
    "THEY CAN GO.",
    "YOUR TASK IS TO PACK ALL SNAKES",
    "TIGHTLY INTO THE BOX.",
    "",
    "ANY KEY: NEXT PAGE     ESC: END",
};
// The last line holds for ESC too: on the second screen ShowInstructions returns on whatever key
// comes. The ESC line above it speaks of the game, not of this page.
constexpr std::string_view kBallSecond[] = {
    "THREE BALLS OF ONE COLOUR IN A ROW,",
    "COLUMN OR DIAGONAL BURST: MORE ROOM",
    "AND 10 POINTS. A ROUND ENDS WHEN ALL",
    "SNAKES ARE IN. A SNAKE FALLS APART",
    "INTO BALLS WHEN IT HITS A BLOCK BELOW",
    "OR CAN MOVE NO FURTHER.",
    "ARROWS OR 2 4 6 8  STEER THE SNAKE",
    "SPACE OR ENTER     DROP A BOMB",
    "s                  SOUND ON / OFF",
    "ESC                BREAK OFF",
    "",
    "ANY KEY: BACK TO THE MENU",
};

// Twelve lines without a gap before the prompt. The prompt must match ShowInstructions, where code
// 27 leaves from the first screen and other keys turn the page.
constexpr std::string_view kCobraFirst[] = {
    "KELTAR-COBRA HAS 99 BOXES. IN THE",
    "EDITOR YOU CAN SET AND REMOVE",
    "OBSTACLES AND MONSTERS AND PLAY",
    "EACH BOX THROUGH.",
    "THE SNAKE MUST EAT ALL MONSTERS.",
    "EACH MONSTER MAKES IT ONE SEGMENT",
    "LONGER, UP TO 256 SEGMENTS. WHEN ALL",
    "MONSTERS ARE EATEN, THE NEXT BOX",
    "FOLLOWS. CARELESS STEERING CAN GET",
    "THE SNAKE STUCK: THEN YOU TRY THE",
    "SAME BOX AGAIN.",
    "ANY KEY: NEXT PAGE     ESC: END",
};
// Nine lines are enough here: DrawSecondScreen wipes the whole text area first, so nothing of the
// longer first screen shows below the last row, 258 + 8 * 16 = 386.
constexpr std::string_view kCobraSecond[] = {
    "LEAD THE SNAKE IN SPIRALS THROUGH",
    "THE FREE SPACE TO KEEP MORE ROOM TO",
    "MOVE.",
    "",
    "ARROWS OR 2 4 6 8  STEER THE SNAKE",
    "s                  SOUND ON / OFF",
    "ESC                BREAK OFF",
    "",
    "ANY KEY: BACK TO THE MENU",
};

// The German page has one screen; the keys need a second.
constexpr std::string_view kDiaFirst[] = {
    "KELTAR-DIA HAS 2 MODES, ARCADE AND",
    "MAMMUT. IN ARCADE A TASK IS SET AND",
    "EACH TASK DONE EARNS 300 POINTS.",
    "THREE OR MORE BALLS OF ONE COLOUR IN",
    "A ROW, COLUMN OR DIAGONAL ARE",
    "REMOVED, 10 POINTS FOR EACH BALL.",
    "THE BALLS ABOVE FALL DOWN. MAMMUT IS",
    "PLAYED UNTIL YOU HAVE HAD ENOUGH.",
    "TRY TO REMOVE BALLS ON DIAGONALS.",
    "THE GAME ENDS WHEN THE WELL IS FULL.",
    "",
    "ANY KEY: NEXT PAGE     ESC: END",
};
// That this list is not empty is what makes ShowInstructions wait for a page turn on the Dia page.
// Emptying it would leave the NEXT PAGE prompt of kDiaFirst wrong.
constexpr std::string_view kDiaSecond[] = {
    "LEFT RIGHT OR 4 6    MOVE THE COLUMN",
    "UP DOWN SPACE 8 2    TURN ITS BALLS",
    "ENTER                DROP IT",
    "p                    PAUSE / GO ON",
    "s                    SOUND ON / OFF",
    "ESC                  BREAK OFF",
    "",
    "ANY KEY: BACK TO THE MENU",
};

// The pages stand in the order Ball, Cobra, Dia because FindInstructionPage takes index page - 1.
// The spans and views only point at the arrays and literals, which live as long as the program.
// The trainer box must go on offering Y and N, the letters AskTrainerContinue accepts. The blanks
// inside the picture message set off the file name: with a name of 12 characters it is 16 + 12 +
// 12 = 40 characters long.
constexpr Texts kEnglish = {
    .instructions = {{{kBallFirst, kBallSecond},
                      {kCobraFirst, kCobraSecond},
                      {kDiaFirst, kDiaSecond}}},
    .break_game = {"BREAK", "CONTINUE GAME", "Y  OR  N"},
    .trainer = {"TRAINER", "CONTINUE GAME", "Y  OR  N"},
    .editor = {"EDITOR", "SAVE  CHANGES", "Y  OR  N"},
    .find_round = {"FIND ROUND NO.", "INPUT", ""},
    .congratulations = {"CONGRATULATIONS", "NAME", ""},
    .disk_error = {"DISK", "ERROR", ""},
    .credit_line = "KELTAR I    (C) 2026  THE KELTAR-TEAM    ALL RIGHTS RESERVED",
    .no_display = "KELTAR I RUNS ONLY WITH A VGA CARD",
    .picture_missing_before = "PICTURE FILE  < ",
    .picture_missing_after = " > NOT FOUND",
};
}  // namespace

// Returns a reference to the one constant table, so the page pointer that FindInstructionPage
// takes from it stays valid while the instruction panel waits for keys.
const Texts& EnglishTexts() {
  return kEnglish;
}

}  // namespace keltar
