/*
 * Checks the fixed screen texts and the finished catalog: exact wording, regions in ascending
 * order, and characters and colours from a permitted set. Tests that need the catalog let
 * BuildCatalog fill a fresh Document, so they share no document state. RegionNames is indexed from
 * 0, while a Document counts its lines and regions from 1.
 */
#include "content.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "cp437.h"
#include "document.h"

namespace catalog {
namespace {

// Both messages come to 79 characters: 25 + 9 + 17 + 9 + 19 for the help line, 9 + 60 + 10 for the
// printer message.
TEST(CatalogContent, FixedLinesReadExactly) {
  const std::string help = std::string(" Use ARROW KEYS to scroll") + std::string(9, ' ') +
                           "Press ESC to exit" + std::string(9, ' ') + "Press \"P\" to print ";
  EXPECT_EQ(HelpLine(), help);
  const std::string not_ready = std::string(9, ' ') +
                                "Sorry, printer not ready. Please check cables and try again." +
                                std::string(10, ' ');
  EXPECT_EQ(PrinterNotReadyLine(), not_ready);
  EXPECT_EQ(TitleLine().size(), static_cast<std::size_t>(kLineWidth));
}

TEST(CatalogContent, RegionNamesAreTheGivenTexts) {
  // The list has six entries, so a larger kRegionCount would make the loop read past its end.
  const std::string expected[] = {
      " Deutschland, \x99sterreich, Schweiz",  // Ö is 153 in code page 437
      " France",
      " North America",
      " NEW: CREDIT CARD ORDERING (NORTH AMERICA ONLY!)",
      " Other Countries",
      " Ordering via CompuServe",
  };
  for (int i = 0; i < kRegionCount; ++i) {
    EXPECT_EQ(RegionNames()[i], expected[i]);
    EXPECT_LE(RegionNames()[i].size(), static_cast<std::size_t>(kRegionNameWidth));
  }
}

TEST(CatalogContent, HasOneRegionPerNameInOrder) {
  Document document;
  BuildCatalog(document);
  ASSERT_EQ(document.RegionCount(), kRegionCount);
  int previous = 0;
  for (int region = 1; region <= kRegionCount; ++region) {
    EXPECT_GT(document.RegionStart(region), previous) << "region " << region;
    previous = document.RegionStart(region);
  }
  EXPECT_LE(previous, document.LineCount());
}

TEST(CatalogContent, LinesFitAndUseOnlyTheCatalogsColours) {
  Document document;
  BuildCatalog(document);
  EXPECT_GE(document.LineCount(), 150);
  EXPECT_LE(document.LineCount(), 200);
  EXPECT_EQ(document.ClippedTexts(), 0);

  const std::set<int> colours = {1, 3, 4, 5, 7, 11, 14, 15};
  for (int n = 1; n <= document.LineCount(); ++n) {
    const CatalogLine& line = document.Line(n);
    for (int column = 0; column < kLineWidth; ++column) {
      // Control codes would reach the printer as printer commands.
      EXPECT_TRUE(line.text[column] >= 32 && line.text[column] != 127)
          << "line " << n << " column " << column + 1;
      EXPECT_TRUE(colours.contains(line.foreground[column])) << "line " << n;
      EXPECT_EQ(line.background[column], 0) << "line " << n;
    }
  }
}

// Every mention of the order form file gives the same name, in colour 11.
TEST(CatalogContent, OrderFormHasOneName) {
  Document document;
  BuildCatalog(document);
  std::set<std::string> names;
  int mentions = 0;
  for (int n = 1; n <= document.LineCount(); ++n) {
    const std::string text(document.Text(n));
    for (std::size_t at = text.find(".TXT"); at != std::string::npos;
         at = text.find(".TXT", at + 1)) {
      // Walks back over the capitals before the extension: in "see ORDER.TXT" the dot is at 9,
      // start ends at 4 and the name is 9 characters long.
      std::size_t start = at;
      while (start > 0 && std::isupper(static_cast<unsigned char>(text[start - 1]))) --start;
      names.insert(text.substr(start, at + 4 - start));
      ++mentions;
      // Mentions in the introduction, before the first region, count towards the name check but
      // are exempt from the colour check.
      if (n >= document.RegionStart(1)) {
        EXPECT_EQ(document.Line(n).foreground[start], 11) << "line " << n;
      }
    }
  }
  EXPECT_GE(mentions, 3);  // the introduction, regions 1 and 5
  EXPECT_EQ(names, std::set<std::string>{"ORDER.TXT"});
}

}  // namespace
}  // namespace catalog
