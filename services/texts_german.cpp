// The German texts, as the program has always shown them.
#include "services/texts.h"

namespace keltar {

namespace {
// Ä is \x8E, Ö \x99 and Ü \x9A; a literal is split after each of them so that
// the letters after it are not read as more hex digits.
constexpr std::string_view kBallFirst[] = {
    "KELTAR-BALL MIT 99 LEVELN. \x8E"
    "NDERBAR",
    "IM MODUL EDITOR.HINDERNISSE K\x99"
    "NNEN",
    "GESETZT UND GEL\x99"
    "SCHT WERDEN.JEDE BOX",
    "KANN EINZELN AUF SPIELST\x8E"
    "RKE GEPR\x9A"
    "FT",
    "WERDEN.DER NICHT MIT HINDERNISSEN",
    "BELEGTE RAUM WIRD BERECHNET.DANACH",
    "RICHTET SICH DIE L\x8E"
    "NGE DER SCHLANGEN",
    "ANZAHL DER SCHLANGEN UND BOMBEN.EINE",
    "BOMBE LAESST ALLE B\x8E"
    "LLE SO TIEF WIE",
    "M\x99"
    "GLICH FALLEN.",
    "AUFGABE IST ES,ALLE SCHLANGEN ENG IN",
    "DEN BOXEN UNTERZUBRINGEN.DAMIT DIES",
};
// Continues the sentence that the first screen breaks off, so lines cannot be reworded on one
// screen alone. Only a comma ends a drawn line: the fourteen literals here make ten lines, and the
// one about the snake falling apart is joined from three. A comma after a split piece would push
// its rest onto a row of its own.
constexpr std::string_view kBallSecond[] = {
    "NICHT ZU SCHWER WIRD,IST EIN TETRIS-",
    "EFFEKT VORHANDEN.DREI GLEICHFARBIGE",
    "B\x8E"
    "LLE HORIZONTAL,VERTIKAL,DIAGONAL",
    "ZERPLATZEN,GEBEN FREIRAUM UND 10 ",
    "PUNKTE.EINE RUNDE IST BEENDET,WENN",
    "ALLE SCHLANGEN UNTERGEBRACHT SIND.",
    "DIE SCHLANGE ZERF\x8E"
    "LLT IN B\x8E"
    "LLE,",
    "WENN SIE NACH UNTEN AUF EIN",
    "HINDERNIS ST\x99"
    "SST,ODER SICH TOTGE-",
    "LAUFEN HAT.",
};
// The split is vital in the line that starts with N: unsplit, \x8E and the C after it would read
// as \x8EC, too large for a character. An umlaut is one byte and counts as one character of the
// width. The line about the EDITOR-MODUS has exactly 37, the full kInstructionWidth.
constexpr std::string_view kCobraFirst[] = {
    "KELTAR-COBRA ENTH\x8E"
    "LT 99 LEVEL.",
    "\x8E"
    "NDERBAR IM MODUL EDITOR.ES K\x99"
    "NNEN",
    "HINDERNISSE UND MONSTER GESETZT ODER",
    "GEL\x99"
    "SCHT WERDEN.JEDE BOX KANN",
    "IM EDITOR-MODUS DURCHGESPIELT WERDEN.",
    "ALLE MONSTER M\x9A"
    "SSEN VON DER SCHLANGE",
    "GEFRESSEN WERDEN.JE MONSTER WIRD DIE",
    "SCHLANGE UM 1 GLIED GR\x99"
    "SSER.DIE ",
    "MAXIMALE L\x8E"
    "NGE BETR\x8E"
    "GT 256 GLIEDER.",
    "SIND ALLE MONSTER GEFRESSEN,WIRD DER",
    "N\x8E"
    "CHSTE LEVEL ANGEW\x8E"
    "HLT.UNGESCHICKTE",
    "F\x9A"
    "HRUNG KANN DIE SCHLANGE FESTFAHREN,",
};
// Finishes the last sentence of the first screen. Five lines reach down to row 258 + 4 * 16 = 322.
constexpr std::string_view kCobraSecond[] = {
    "WAS ZU EINEM ERNEUTEN VERSUCH",
    "IN DERSELBEN BOX F\x9A"
    "HRT.",
    "VERSUCHEN SIE IN DEN FREIR\x8E"
    "UMEN DIE",
    "SCHLANGE IN SPIRALEN ZU F\x9A"
    "HREN,UM",
    "MEHR BEWEGUNGSFREIHEIT ZU HABEN.",
};
// Fills all twelve lines of its only screen, and the line ending in HORIZONTAL and a comma takes
// the full 37 characters, so longer wording would need a second screen.
constexpr std::string_view kDia[] = {
    "KELTAR-DIA ENTHAELT 2 SPIELST\x8E"
    "RKEN.",
    "ARCADE UND MAMMUT.IM ARCADE MODUS",
    "IST DIE AUFGABE VORGEGEBEN UND WIRD",
    "BEI ERFOLG MIT 300 PUNKTEN BELOHNT.",
    "ALLE GLEICHFARBIGEN B\x8E"
    "LLE HORIZONTAL,",
    "VERTIKAL ODER DIAGONAL WERDEN ENT-",
    "FERNT UND GEBEN JE BALL 10 PUNKTE.",
    "H\x99"
    "HERLIEGENDE B\x8E"
    "LLE FALLEN NACH",
    "UNTEN.IM MAMMUT MODUS WIRD",
    "DURCHGESPIELT,BIS MAN KEINE LUST",
    "MEHR HAT.VERSUCHEN SIE M\x99"
    "GLICHST",
    "DIAGONALE B\x8E"
    "LLE ZU ENTFERNEN.",
};

// "KELTAR I LÄUFT NUR MIT VGA-KARTE"
constexpr char kNoDisplay[] =
    "KELTAR I L\x8E"
    "UFT NUR MIT VGA-KARTE";

// The empty braces give Dia an empty second span: ShowInstructions then skips the page turn, and
// the first key closes the panel, ESC or not. The trainer box asks for Y or N in this table too,
// since AskTrainerContinue takes no J for yes.
constexpr Texts kGerman = {
    .instructions = {{{kBallFirst, kBallSecond}, {kCobraFirst, kCobraSecond}, {kDia, {}}}},
    .break_game = {"BREAK", "CONTINUE GAME", "Y  OR  N"},
    .trainer = {"TRAINER", "CONTINUE GAME", "Y  OR  N"},
    .editor = {"EDITOR", "SAVE  CHANGES", "Y  OR  N"},
    .find_round = {"FIND ROUND NR.", "INPUT", ""},
    .congratulations = {"CONGRATULATIONS", "NAME", ""},
    .disk_error = {"DISK", "ERROR", ""},
    .credit_line = "KELTAR I    (C) 2026  DAS KELTAR-TEAM    ALLE RECHTE VORBEHALTEN",
    .no_display = kNoDisplay,
    .picture_missing_before = "BILDDATEI  < ",
    .picture_missing_after = " > NICHT VORHANDEN",
};
}  // namespace

// The table is constexpr and so complete before any code runs; callers may keep references into it
// for the whole run.
const Texts& GermanTexts() {
  return kGerman;
}

}  // namespace keltar
