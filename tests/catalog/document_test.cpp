/*
 * Exercises a Document as a line-by-line builder: SetLine and SetColours prepare a working line,
 * AppendLine commits it, and MarkRegion makes the next commit the start of a region. The tests
 * then read back text, colours and region starts, with lines, columns and regions counted from 1.
 * Expected values span the full line width, so a comparison also covers columns the test did not
 * touch.
 */
#include "document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace catalog {
namespace {

std::string Padded(std::string text) {
  text.resize(kLineWidth, ' ');
  return text;
}

std::vector<int> Foregrounds(const CatalogLine& line) {
  return {line.foreground.begin(), line.foreground.end()};
}

// Columns are 1-based and inclusive, and must lie within the line because the write is unchecked.
// With last below first, as in Expected(1, 0, 0), the loop never runs and the whole line keeps the
// default colour.
std::vector<int> Expected(int first, int last, int colour) {
  std::vector<int> colours(kLineWidth, kDefaultForeground);
  for (int column = first; column <= last; ++column) colours[column - 1] = colour;
  return colours;
}

TEST(CatalogDocument, StartsEmptyWithBlankLightGreyLines) {
  const Document document;
  EXPECT_EQ(document.LineCount(), 0);
  EXPECT_EQ(document.RegionCount(), 0);
  for (int n : {1, kMaxLines, kMaxLines + 1, 0}) {
    EXPECT_EQ(document.Text(n), Padded("")) << "line " << n;
    EXPECT_EQ(Foregrounds(document.Line(n)), Expected(1, 0, 0)) << "line " << n;
  }
}

TEST(CatalogDocument, CommittedLineIsPaddedAndKeepsItsColours) {
  Document document;
  document.SetLine("Preise");
  document.SetColours(1, 3, 14);
  // Overlaps the first range at column 3, where the later call must win: columns 1 and 2 keep 14,
  // 3 to 6 become 11.
  document.SetColours(3, 6, 11);
  document.AppendLine();

  ASSERT_EQ(document.LineCount(), 1);
  EXPECT_EQ(document.Text(1), Padded("Preise"));
  std::vector<int> colours = Expected(3, 6, 11);
  colours[0] = colours[1] = 14;
  EXPECT_EQ(Foregrounds(document.Line(1)), colours);
  for (int background : document.Line(1).background) EXPECT_EQ(background, 0);
}

TEST(CatalogDocument, RepeatedCommitRepeatsTheTextInDefaultColours) {
  Document document;
  document.SetLine("*****");
  document.SetColours(1, kLineWidth, 15);
  document.AppendLine();
  // Commits again without a new SetLine: the text carries over, but the colours return to the
  // default.
  document.AppendLine();

  ASSERT_EQ(document.LineCount(), 2);
  EXPECT_EQ(document.Text(2), Padded("*****"));
  EXPECT_EQ(Foregrounds(document.Line(1)), Expected(1, kLineWidth, 15));
  EXPECT_EQ(Foregrounds(document.Line(2)), Expected(1, 0, 0));
}

TEST(CatalogDocument, EmptyTextGivesBlankLineAndLongTextIsCut) {
  Document document;
  document.SetLine("old text");
  document.SetLine("");
  document.AppendLine();
  const std::string long_text = std::string(kLineWidth, 'x') + "tail";
  document.SetLine(long_text);
  document.AppendLine();

  EXPECT_EQ(document.Text(1), Padded(""));
  EXPECT_EQ(document.Text(2), long_text.substr(0, kLineWidth));
  EXPECT_EQ(document.ClippedTexts(), 1);
}

TEST(CatalogDocument, SetColoursCoversOnlyColumnsOfTheLine) {
  struct Case {
    int first, last;
    std::vector<int> expected;
  };
  // Ranges reaching outside the line are trimmed, not rejected: -2..2 colours columns 1 and 2.
  const Case cases[] = {
      {4, 4, Expected(4, 4, 12)},
      {5, 3, Expected(1, 0, 0)},  // first after last: nothing happens
      {-2, 2, Expected(1, 2, 12)},
      {78, 200, Expected(78, kLineWidth, 12)},
  };
  for (const Case& c : cases) {
    Document document;
    document.SetColours(c.first, c.last, 12);
    document.AppendLine();
    EXPECT_EQ(Foregrounds(document.Line(1)), c.expected) << c.first << ".." << c.last;
  }
}

TEST(CatalogDocument, RegionMarkIndexesOnlyTheNextCommittedLine) {
  Document document;
  document.AppendLine();
  document.MarkRegion();
  document.AppendLine();
  document.AppendLine();

  ASSERT_EQ(document.RegionCount(), 1);
  EXPECT_EQ(document.RegionStart(1), 2);
  // A region that does not exist gives 0, which is no valid line number.
  EXPECT_EQ(document.RegionStart(2), 0);
}

TEST(CatalogDocument, RegionMarksBeyondThirtyAreIgnored) {
  Document document;
  for (int n = 1; n <= kMaxRegions + 3; ++n) {
    document.MarkRegion();
    document.AppendLine();
  }
  EXPECT_EQ(document.LineCount(), kMaxRegions + 3);
  ASSERT_EQ(document.RegionCount(), kMaxRegions);
  EXPECT_EQ(document.RegionStart(kMaxRegions), kMaxRegions);
  EXPECT_EQ(document.RegionStart(kMaxRegions + 1), 0);
}

TEST(CatalogDocument, FullDocumentTakesNoMoreLines) {
  Document document;
  document.SetLine("line");
  for (int n = 0; n < kMaxLines; ++n) document.AppendLine();
  document.SetLine("one too many");
  // The commit after this mark is refused, so the mark must not create a region either.
  document.MarkRegion();
  document.AppendLine();

  EXPECT_EQ(document.LineCount(), kMaxLines);
  EXPECT_EQ(document.Text(kMaxLines), Padded("line"));
  EXPECT_EQ(document.RegionCount(), 0);
}

}  // namespace
}  // namespace catalog
