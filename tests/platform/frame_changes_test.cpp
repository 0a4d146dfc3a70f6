#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display.h"

namespace keltar {
namespace {

// The changed rows of the display as "row:left-right" texts, rows in order.
std::vector<std::string> ChangedRows(const Display& d) {
  std::vector<std::string> rows;
  const FrameView f = d.Frame();
  for (int y = 0; y < Display::kVisibleRows; ++y) {
    EXPECT_EQ(f.changed[y].left, d.ChangedColumns(y).left);
    const RowSpan s = d.ChangedColumns(y);
    if (!s.empty()) {
      rows.push_back(std::to_string(y) + ":" + std::to_string(s.left) + "-" +
                     std::to_string(s.right));
    }
  }
  return rows;
}

std::vector<std::string> Rows(int first, int last, int left, int right) {
  std::vector<std::string> rows;
  for (int y = first; y <= last; ++y) {
    rows.push_back(std::to_string(y) + ":" + std::to_string(left) + "-" + std::to_string(right));
  }
  return rows;
}

TEST(FrameChanges, DrawingMarksTheColumnsItWroteAndTheStoreNothing) {
  Display d;
  EXPECT_TRUE(d.Changed());  // the first frame is whole
  EXPECT_EQ(ChangedRows(d), Rows(0, 479, 0, 639));
  d.TakeChanged();
  EXPECT_FALSE(d.Changed());
  EXPECT_TRUE(ChangedRows(d).empty());

  d.FillBox(10, 21, 33, 20, 5);
  d.SetPixel(100, 21, 3);
  EXPECT_EQ(ChangedRows(d), (std::vector<std::string>{"20:10-33", "21:10-100"}));
  d.TakeChanged();

  d.FillBox(0, 600, 639, 610, 7);  // the off-screen store is not seen
  d.CopyBlock(0, 600, 0, 700, 4, 3);
  EXPECT_FALSE(d.Changed());
  d.CopyBlock(0, 600, 13, 470, 2, 10);  // from byte column 1, two columns
  EXPECT_EQ(ChangedRows(d), Rows(470, 479, 8, 23));
  d.TakeChanged();
  d.DrawLine(5, 300, 5, 302, 9);
  d.WritePlaneByte(310, 3, 2, 0x81);
  EXPECT_EQ(ChangedRows(d),
            (std::vector<std::string>{"300:5-5", "301:5-5", "302:5-5", "310:24-31"}));
}

TEST(FrameChanges, APaletteEntryMarksOnlyWhereItIsShown) {
  Display d;
  d.StandardPalette();
  d.FillBox(200, 100, 303, 116, 4);  // a menu bar
  d.SetPixel(50, 400, 4);            // a line of text in the same colour
  d.SetPixel(590, 400, 4);
  d.SetPixel(300, 400, 12);
  d.CopyBlock(200, 100, 0, 700, 2, 1);  // bar pixels kept in the store
  d.TakeChanged();

  d.SetPaletteEntry(4, 10, 20, 30);
  std::vector<std::string> want = Rows(100, 116, 200, 303);
  want.push_back("400:50-590");
  EXPECT_EQ(ChangedRows(d), want);
  d.TakeChanged();

  d.SetPaletteEntry(4, 10, 20, 30);  // the same colour again
  d.SetPaletteEntry(9, 1, 2, 3);     // a colour nothing shows
  EXPECT_FALSE(d.Changed());

  d.FillBox(200, 100, 303, 116, 1);   // the bar goes
  d.CopyBlock(0, 700, 0, 450, 2, 1);  // and comes back, in part, from the store
  d.TakeChanged();
  d.SetPaletteEntry(4, 11, 20, 30);
  EXPECT_EQ(ChangedRows(d), (std::vector<std::string>{"400:50-590", "450:0-15"}));
  d.TakeChanged();

  d.BlackPalette();               // many entries at once: every row showing one of them
  want = Rows(100, 116, 0, 639);  // entry 0 was black already
  for (const char* row : {"400:0-639", "450:0-639"}) want.push_back(row);
  EXPECT_EQ(ChangedRows(d), want);
  d.TakeChanged();
  d.ClearScreen();
  d.TakeChanged();
  d.StandardPalette();  // only entry 0 is on the screen, and it stays black
  EXPECT_FALSE(d.Changed());
}

}  // namespace
}  // namespace keltar
