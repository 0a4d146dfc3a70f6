// The texts the player reads, in both languages: the German ones exactly as
// the program has always shown them, and every English one where its German
// one goes.
#include "services/texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"

namespace keltar {
namespace {

// The German rule texts as the player reads them (UTF-8 here, code page 437
// in the program).
// Page 1, first screen:
const char* const kBallFirst[] = {
    "KELTAR-BALL MIT 99 LEVELN. ÄNDERBAR",  "IM MODUL EDITOR.HINDERNISSE KÖNNEN",
    "GESETZT UND GELÖSCHT WERDEN.JEDE BOX", "KANN EINZELN AUF SPIELSTÄRKE GEPRÜFT",
    "WERDEN.DER NICHT MIT HINDERNISSEN",    "BELEGTE RAUM WIRD BERECHNET.DANACH",
    "RICHTET SICH DIE LÄNGE DER SCHLANGEN", "ANZAHL DER SCHLANGEN UND BOMBEN.EINE",
    "BOMBE LAESST ALLE BÄLLE SO TIEF WIE",  "MÖGLICH FALLEN.",
    "AUFGABE IST ES,ALLE SCHLANGEN ENG IN", "DEN BOXEN UNTERZUBRINGEN.DAMIT DIES",
};
// Page 1, second screen:
const char* const kBallSecond[] = {
    "NICHT ZU SCHWER WIRD,IST EIN TETRIS-", "EFFEKT VORHANDEN.DREI GLEICHFARBIGE",
    "BÄLLE HORIZONTAL,VERTIKAL,DIAGONAL",   "ZERPLATZEN,GEBEN FREIRAUM UND 10 ",
    "PUNKTE.EINE RUNDE IST BEENDET,WENN",   "ALLE SCHLANGEN UNTERGEBRACHT SIND.",
    "DIE SCHLANGE ZERFÄLLT IN BÄLLE,",      "WENN SIE NACH UNTEN AUF EIN",
    "HINDERNIS STÖSST,ODER SICH TOTGE-",    "LAUFEN HAT.",
};
// Page 2, first screen:
const char* const kCobraFirst[] = {
    "KELTAR-COBRA ENTHÄLT 99 LEVEL.",        "ÄNDERBAR IM MODUL EDITOR.ES KÖNNEN",
    "HINDERNISSE UND MONSTER GESETZT ODER",  "GELÖSCHT WERDEN.JEDE BOX KANN",
    "IM EDITOR-MODUS DURCHGESPIELT WERDEN.", "ALLE MONSTER MÜSSEN VON DER SCHLANGE",
    "GEFRESSEN WERDEN.JE MONSTER WIRD DIE",  "SCHLANGE UM 1 GLIED GRÖSSER.DIE ",
    "MAXIMALE LÄNGE BETRÄGT 256 GLIEDER.",   "SIND ALLE MONSTER GEFRESSEN,WIRD DER",
    "NÄCHSTE LEVEL ANGEWÄHLT.UNGESCHICKTE",  "FÜHRUNG KANN DIE SCHLANGE FESTFAHREN,",
};
// Page 2, second screen:
const char* const kCobraSecond[] = {
    "WAS ZU EINEM ERNEUTEN VERSUCH",       "IN DERSELBEN BOX FÜHRT.",
    "VERSUCHEN SIE IN DEN FREIRÄUMEN DIE", "SCHLANGE IN SPIRALEN ZU FÜHREN,UM",
    "MEHR BEWEGUNGSFREIHEIT ZU HABEN.",
};
// Page 3 (one screen):
const char* const kDia[] = {
    "KELTAR-DIA ENTHAELT 2 SPIELSTÄRKEN.",
    "ARCADE UND MAMMUT.IM ARCADE MODUS",
    "IST DIE AUFGABE VORGEGEBEN UND WIRD",
    "BEI ERFOLG MIT 300 PUNKTEN BELOHNT.",
    "ALLE GLEICHFARBIGEN BÄLLE HORIZONTAL,",
    "VERTIKAL ODER DIAGONAL WERDEN ENT-",
    "FERNT UND GEBEN JE BALL 10 PUNKTE.",
    "HÖHERLIEGENDE BÄLLE FALLEN NACH",
    "UNTEN.IM MAMMUT MODUS WIRD",
    "DURCHGESPIELT,BIS MAN KEINE LUST",
    "MEHR HAT.VERSUCHEN SIE MÖGLICHST",
    "DIAGONALE BÄLLE ZU ENTFERNEN.",
};

// In code page 437 a letter such as Ä is one byte, in UTF-8 two. The conversion gives the bytes
// the program holds, so the comparison is exact.
std::vector<std::string> Cp437Lines(std::span<const char* const> utf8) {
  std::vector<std::string> v;
  for (const char* line : utf8) v.push_back(Utf8ToCp437(line));
  return v;
}
// Spans have no comparison of their own; a vector of strings can be compared with the result of
// Cp437Lines and is printed readably when a line differs.
std::vector<std::string> Lines(std::span<const std::string_view> lines) {
  return {lines.begin(), lines.end()};
}

// Spelling and spacing count as well: LAESST stands beside BÄLLE, and the line ending in "UND 10 "
// keeps its last blank. A change to a German text has to be made in the arrays above too.
TEST(Texts, GermanOnesAreTheOldOnesByteForByte) {
  const Texts& de = GermanTexts();
  EXPECT_EQ(Lines(de.instructions[0].first), Cp437Lines(kBallFirst));
  EXPECT_EQ(Lines(de.instructions[0].second), Cp437Lines(kBallSecond));
  EXPECT_EQ(Lines(de.instructions[1].first), Cp437Lines(kCobraFirst));
  EXPECT_EQ(Lines(de.instructions[1].second), Cp437Lines(kCobraSecond));
  EXPECT_EQ(Lines(de.instructions[2].first), Cp437Lines(kDia));
  // An empty second screen marks a page that has only one.
  EXPECT_TRUE(de.instructions[2].second.empty());

  // The German table holds these dialogs in English. Their lengths matter beyond this test, since
  // the next one uses them as limits: CONTINUE GAME leaves room for 13 characters in any language.
  EXPECT_EQ(de.break_game, (DialogLines{"BREAK", "CONTINUE GAME", "Y  OR  N"}));
  EXPECT_EQ(de.trainer, (DialogLines{"TRAINER", "CONTINUE GAME", "Y  OR  N"}));
  // The two blanks bring this line to 13 characters, the length of CONTINUE GAME.
  EXPECT_EQ(de.editor, (DialogLines{"EDITOR", "SAVE  CHANGES", "Y  OR  N"}));
  EXPECT_EQ(de.find_round, (DialogLines{"FIND ROUND NR.", "INPUT", ""}));
  EXPECT_EQ(de.congratulations, (DialogLines{"CONGRATULATIONS", "NAME", ""}));
  EXPECT_EQ(de.disk_error, (DialogLines{"DISK", "ERROR", ""}));

  EXPECT_EQ(de.credit_line, "KELTAR I    (C) 2026  DAS KELTAR-TEAM    ALLE RECHTE VORBEHALTEN");
  EXPECT_EQ(de.no_display, Utf8ToCp437("KELTAR I LÄUFT NUR MIT VGA-KARTE"));
  // The file name goes between the two parts, which bring their own blanks and brackets.
  EXPECT_EQ(std::string(de.picture_missing_before) + "KEL1PIC1.PQ" +
                std::string(de.picture_missing_after),
            "BILDDATEI  < KEL1PIC1.PQ > NICHT VORHANDEN");
}

TEST(Texts, EveryOneFitsWhereTheGermanOneGoes) {
  const Texts& de = GermanTexts();
  // The German table passes the dialog checks trivially, being compared with itself, but the
  // limits of the panel and of text mode test it as well.
  for (const Texts* t : {&GermanTexts(), &EnglishTexts()}) {
    SCOPED_TRACE(t == &de ? "German" : "English");
    // The panel's text area: 12 lines of 37 characters from column 35.
    for (const InstructionPage& page : t->instructions) {
      // Only the first screen must have text. The second may be empty, as on the German Dia page,
      // and then the loops below have nothing to check.
      EXPECT_FALSE(page.first.empty());
      for (auto screen : {page.first, page.second}) {
        EXPECT_LE(screen.size(), kInstructionLines);
        for (std::string_view line : screen) {
          EXPECT_LE(line.size(), kInstructionWidth) << line;
          // The character must be unsigned: where char is signed, Ä (142 in code page 437) would
          // be negative and fail the test for 32. Control characters are ruled out, since each
          // byte has to stand for one visible cell or a blank.
          for (unsigned char ch : line) EXPECT_TRUE(ch >= 32 && ch != 127) << line;
        }
      }
    }
    // A dialog line is drawn from the German one's first letter: no longer
    // than it, it stays inside the box as the German one does.
    const std::pair<const DialogLines*, const DialogLines*> dialogs[] = {
        {&t->break_game, &de.break_game},
        {&t->trainer, &de.trainer},
        {&t->editor, &de.editor},
        {&t->find_round, &de.find_round},
        {&t->congratulations, &de.congratulations},
        {&t->disk_error, &de.disk_error}};
    for (const auto& [lines, german] : dialogs) {
      for (std::size_t i = 0; i < lines->size(); ++i) {
        // TRAINER, for example, allows at most 7 characters.
        EXPECT_LE((*lines)[i].size(), (*german)[i].size()) << (*lines)[i];
        // The length limit alone would accept a line that was left out. A line is therefore empty
        // in both languages or in neither, like the third line of FIND ROUND NR.
        EXPECT_EQ((*lines)[i].empty(), (*german)[i].empty()) << (*german)[i];
      }
    }
    // Text mode: row 13 of 80 columns, from column 25 and from column 20
    // with the longest file name.
    EXPECT_LE(t->credit_line.size(), de.credit_line.size());
    // The last column used is start + length - 1. The German text has 32 characters and ends in
    // column 56; the longest that fits has 56.
    EXPECT_LE(25 + t->no_display.size() - 1, 80u);
    // 11 is the length of a name such as KEL1PIC1.PQ. The German message has 42 characters with it
    // and ends in column 61.
    EXPECT_LE(20 + t->picture_missing_before.size() + 11 + t->picture_missing_after.size() - 1,
              80u);
  }
}

TEST(Texts, EnglishPagesNameTheKeysAndHowToTurnThePage) {
  // Here page is an index into instructions, one less than the number ShowInstructions takes.
  const struct {
    int page;
    std::vector<std::string> keys;
  } pages[] = {{0, {"ARROWS", "SPACE", "ENTER", "ESC"}},
               {1, {"ARROWS", "ESC"}},
               {2, {"LEFT RIGHT", "ENTER", "SPACE", "ESC"}}};
  for (const auto& p : pages) {
    const InstructionPage& page = EnglishTexts().instructions[std::size_t(p.page)];
    SCOPED_TRACE(p.page);
    // This has to stop the test at once, because back() on an empty screen further down would be
    // undefined.
    ASSERT_FALSE(page.second.empty());
    std::string all;
    for (auto screen : {page.first, page.second}) {
      // The line feed keeps a key from being found across the end of a line: LEFT RIGHT has to
      // stand together on one line.
      for (std::string_view line : screen) all += std::string(line) + "\n";
    }
    for (const std::string& key : p.keys) EXPECT_NE(all.find(key), std::string::npos) << key;
    // Each screen ends with what the keys do there.
    EXPECT_NE(page.first.back().find("NEXT PAGE"), std::string_view::npos);
    // On the first screen a key can turn the page or leave it, so its last line has to name both.
    EXPECT_NE(page.first.back().find("ESC"), std::string_view::npos);
    EXPECT_NE(page.second.back().find("BACK"), std::string_view::npos);
  }
}

// Addresses are compared, not contents: TextsFor has to hand out the table itself. Pointers into
// the tables, such as those from FindInstructionPage, rely on that.
TEST(Texts, TheLanguageChoosesTheTable) {
  EXPECT_EQ(&TextsFor(Language::kGerman), &GermanTexts());
  EXPECT_EQ(&TextsFor(Language::kEnglish), &EnglishTexts());
  EXPECT_EQ(FindInstructionPage(EnglishTexts(), 3), &EnglishTexts().instructions[2]);
  EXPECT_EQ(FindInstructionPage(GermanTexts(), 1), &GermanTexts().instructions[0]);
  // Pages count from 1, so page 3 is instructions[2], and the numbers just outside, 0 and 4, give
  // a null pointer. Callers have to test for it before they use the page.
  EXPECT_EQ(FindInstructionPage(GermanTexts(), 0), nullptr);
  EXPECT_EQ(FindInstructionPage(GermanTexts(), 4), nullptr);
}

}  // namespace
}  // namespace keltar
