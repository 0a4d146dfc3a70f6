#include "services/instructions.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "services/texts.h"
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
  Language language = Language::kGerman;
  friend std::ostream& operator<<(std::ostream& os, const PageCase& c) {
    return os << "page " << c.page << " keys " << ::testing::PrintToString(c.keys)
              << (c.language == Language::kEnglish ? " English" : " German");
  }
};

class InstructionPages : public ServicesTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(InstructionPages, TurnLeaveAndRestoreTheScreen) {
  const PageCase& c = GetParam();
  m().settings.language = c.language;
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
      if (screens == 2) {
        const auto lines = int(FindInstructionPage(TextsFor(c.language), c.page)->second.size());
        stale_text = lines < 12 && CountColour(d(), 264, 258 + 16 * lines, 567, 451, 15) > 0;
      }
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
                      PageCase{0, "", 0}, PageCase{4, "", 0},
                      // The English Dia page has a second screen for its keys.
                      PageCase{1, "ab", 2, Language::kEnglish},
                      PageCase{3, "ab", 2, Language::kEnglish},
                      PageCase{3, "\x1B", 1, Language::kEnglish}));

class InstructionText : public ServicesTest {
 protected:
  // Every glyph pixel of the line's characters, drawn from text column 35 at
  // the row, shows the text colour.
  bool ShowsLine(int row, std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      const auto& glyph = font_.glyphs[static_cast<unsigned char>(line[i])];
      const int x0 = 8 * (34 + int(i));
      for (int y = 0; y < 16; ++y) {
        for (int b = 0; b < 8; ++b) {
          if ((glyph[std::size_t(y)] & (0x80 >> b)) && d().ReadPixel(x0 + b, row + y) != 15) {
            return false;
          }
        }
      }
    }
    return true;
  }
};

TEST_F(InstructionText, EachScreenShowsTheLinesOfTheLanguageChosen) {
  for (Language language : {Language::kGerman, Language::kEnglish}) {
    m().settings.language = language;
    for (int page = 1; page <= 3; ++page) {
      SCOPED_TRACE(::testing::Message() << "page " << page << " language " << int(language));
      const InstructionPage& text = TextsFor(language).instructions[std::size_t(page - 1)];
      int wrong = 0, looked = 0;
      const auto look = [&](std::span<const std::string_view> lines) {
        ++looked;
        for (std::size_t k = 0; k < lines.size(); ++k) {
          if (!ShowsLine(258 + 16 * int(k), lines[k])) ++wrong;
        }
      };
      platform_.Wait(0.5);
      platform_.At(platform_.ScriptTime() - 0.01, [&] { look(text.first); });
      platform_.Char('a', 0.5);
      if (!text.second.empty()) {
        platform_.At(platform_.ScriptTime() - 0.01, [&] { look(text.second); });
        platform_.Char('a', 0.5);
      }
      s().ShowInstructions(page);
      EXPECT_EQ(looked, text.second.empty() ? 1 : 2);
      EXPECT_EQ(wrong, 0);
    }
  }
}

}  // namespace
}  // namespace keltar
