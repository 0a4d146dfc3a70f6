#include "services/instructions.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/cp437.h"
#include "services/instruction_texts.h"
#include "services_fixture.h"

namespace keltar {
namespace {

using testing::CountColour;
using testing::Screen;
using testing::ServicesTest;

struct PageCase {
  int page;
  std::string keys;
  int screens;  // screens shown before the page went
  friend std::ostream& operator<<(std::ostream& os, const PageCase& c) {
    return os << "page " << c.page << " keys " << ::testing::PrintToString(c.keys);
  }
};

class InstructionPages : public ServicesTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(InstructionPages, TurnLeaveAndRestoreTheScreen) {
  const PageCase& c = GetParam();
  const auto screen = Screen(d());
  // Each key comes 0.5 s after the previous; watch the panel just before.
  platform_.Wait(0.5);
  int screens = 0;
  bool stale_text = false;
  for (char key : c.keys) {
    platform_.At(platform_.ScriptTime() - 0.01, [&] {
      if (Screen(d()) == screen) return;
      ++screens;
      // Shadows and text of a screen with fewer lines must not remain below its last line.
      if (screens == 2) stale_text = CountColour(d(), 264, 434, 567, 451, 15) > 0;
    });
    platform_.Char(key, 0.5);
  }
  platform_.Char('z');  // a key for whatever comes after the page
  s().ShowInstructions(c.page);
  EXPECT_EQ(screens, c.screens);
  EXPECT_FALSE(stale_text);
  EXPECT_EQ(platform_.pending_keys(), 1);
  EXPECT_EQ(Screen(d()), screen);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, InstructionPages,
    ::testing::Values(PageCase{1, "ab", 2}, PageCase{1, "\x1B", 1},
                      PageCase{2, "a\x1B", 2},  // ESC on the last screen leaves too
                      PageCase{2, "\x1B", 1}, PageCase{3, "\x1B", 1}, PageCase{3, "a", 1},
                      PageCase{0, "", 0}, PageCase{4, "", 0}));

TEST(InstructionTexts, AreCodePage437AndFitThePanel) {
  // A few lines as the player reads them.
  struct Line {
    int page;
    bool second;
    std::size_t index;
    const char* utf8;
  };
  const Line lines[] = {
      {1, false, 3, "KANN EINZELN AUF SPIELSTÄRKE GEPRÜFT"},
      {1, true, 3, "ZERPLATZEN,GEBEN FREIRAUM UND 10 "},
      {2, false, 7, "SCHLANGE UM 1 GLIED GRÖSSER.DIE "},
      {2, true, 2, "VERSUCHEN SIE IN DEN FREIRÄUMEN DIE"},
      {3, false, 7, "HÖHERLIEGENDE BÄLLE FALLEN NACH"},
  };
  for (const Line& l : lines) {
    const InstructionPage* page = FindInstructionPage(l.page);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ((l.second ? page->second : page->first)[l.index], Utf8ToCp437(l.utf8));
  }
  for (int p = 1; p <= 3; ++p) {
    const InstructionPage* page = FindInstructionPage(p);
    EXPECT_EQ(page->first.size(), 12u);
    for (auto part : {page->first, page->second}) {
      for (std::string_view line : part) {
        // Column 35 onwards, left of the frame's right edge at column 72.
        EXPECT_LE(line.size(), 37u) << line;
        for (unsigned char ch : line) {
          const bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                             std::string_view(" .,-").find(char(ch)) != std::string_view::npos;
          EXPECT_TRUE(plain || ch == 0x8E || ch == 0x99 || ch == 0x9A) << line;
        }
      }
    }
  }
  EXPECT_EQ(FindInstructionPage(1)->second.size(), 10u);
  EXPECT_EQ(FindInstructionPage(2)->second.size(), 5u);
  EXPECT_TRUE(FindInstructionPage(3)->second.empty());
  EXPECT_EQ(FindInstructionPage(0), nullptr);
}

}  // namespace
}  // namespace keltar
