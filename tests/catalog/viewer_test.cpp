#include "viewer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "content.h"
#include "document.h"
#include "memory_screen.h"

namespace catalog {
namespace {

using testing::MemoryScreen;
using testing::RecordingPrinter;
using testing::Rgb6;
using testing::ScriptedKeys;

// Rows 2 to 23 are 22 page rows, so with line `top` in row 2 the last row shows line top + 21.
constexpr int kLastPageRow = 23;
// The region menu for six regions: a box of 8 rows from row 8, columns 14..65.
constexpr int kMenuTop = 8;
// Top frame row, six region rows, bottom frame row: 8 + 6 + 1 = 15. The number is not derived from
// kRegionCount and has to change with it.
constexpr int kMenuBottom = 15;
constexpr int kMenuLeft = 14;
// Inside the frame lie 65 - 14 - 1 = 50 columns. A region name padded to kRegionNameWidth has to
// fill them exactly, since MenuName reads all of them.
constexpr int kMenuRight = 65;

class CatalogViewer : public ::testing::Test {
 protected:
  // viewer_ already exists when this body runs, but has drawn nothing of the catalog yet. The
  // document must be filled before Start, which shows its first page.
  CatalogViewer() {
    BuildCatalog(document_);
    viewer_.Start();
  }

  // Appends to the keys still left and runs on from the present state, so Press({a}) and then
  // Press({b}) act like one longer script. Keys after an Esc on the page or after a failed
  // printout stay unread in keys_.
  Viewer::Outcome Press(std::initializer_list<int> keys) {
    keys_.Add(keys);
    return viewer_.Run();
  }

  int LineCount() const { return document_.LineCount(); }
  int RegionStart(int region) const { return document_.RegionStart(region); }

  // Rows 2..23 show the catalog from line `top`, each character in its colours.
  void ExpectPage(int top) const {
    // A failed ASSERT_EQ leaves just this helper, not the calling test. The first wrong cell is
    // therefore reported alone instead of up to 22 * 79 of them, and the test goes on with its
    // next check.
    for (int row = kFirstPageRow; row <= kLastPageRow; ++row) {
      // The line number can lie past LineCount(): on the last page, row 23 asks for LineCount() +
      // 1. The comparison relies on Line() answering with a blank line there.
      const CatalogLine& line = document_.Line(top + row - kFirstPageRow);
      for (int column = 1; column <= kLineWidth; ++column) {
        const Cell expected{line.text[column - 1], line.foreground[column - 1],
                            line.background[column - 1]};
        ASSERT_EQ(screen_.At(row, column), expected)
            << "top " << top << ", row " << row << ", column " << column;
      }
    }
  }

  void ExpectFixedLines() const {
    ExpectLine(kTitleRow, TitleLine());
    ExpectLine(kHelpRow, HelpLine());
  }

  // A line written black on light grey from column 1.
  void ExpectLine(int row, std::string_view text) const {
    EXPECT_EQ(screen_.Text(row, 1, kLineWidth), text) << "row " << row;
    for (int column = 1; column <= kLineWidth; ++column) {
      EXPECT_EQ(screen_.At(row, column).foreground, 0) << "row " << row;
      EXPECT_EQ(screen_.At(row, column).background, 7) << "row " << row;
    }
  }

  // The text of menu row `region`, and whether it is shown as selected.
  std::string MenuName(int region) const {
    // Region numbers start at 1 and the frame takes the menu's first row, so region 1 is in row 9
    // without any correction. Columns 15 to 64 are read, which leaves out the frame.
    return screen_.Text(kMenuTop + region, kMenuLeft + 1, kMenuRight - 1);
  }
  bool MenuSelected(int region) const {
    // The first cell inside the frame decides for the whole row: 15 on 0 is the selected region,
    // while the others are 0 on 7.
    const Cell cell = screen_.At(kMenuTop + region, kMenuLeft + 1);
    return cell.foreground == 15 && cell.background == 0;
  }

  // viewer_ is built from the four members above it and must stay the last one: members are
  // constructed in the order of declaration and destroyed in reverse, so the others outlive it.
  Document document_;
  MemoryScreen screen_;
  ScriptedKeys keys_;
  RecordingPrinter printer_;
  Viewer viewer_{document_, screen_, keys_, printer_};
};

TEST_F(CatalogViewer, StartShowsTitleFirstPageAndHelp) {
  ExpectFixedLines();
  ExpectPage(1);
  EXPECT_EQ(screen_.Text(25), std::string(80, ' '));
  // Catalog lines, title and help end at column 79, so column 80 must still hold default cells
  // from top to bottom.
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(screen_.At(row, 80), Cell{}) << "column 80 of row " << row;
  }
  EXPECT_FALSE(screen_.cursor_visible);
  EXPECT_EQ(screen_.colours[1], (Rgb6{25, 35, 50}));
  EXPECT_EQ(screen_.colours[3], (Rgb6{54, 0, 0}));
  EXPECT_EQ(screen_.colours[4], (Rgb6{46, 0, 0}));
  EXPECT_EQ(screen_.colours[5], (Rgb6{60, 0, 0}));
  // An entry tests false as long as the viewer has not set that colour; of the colours looked at
  // here, just 1, 3, 4 and 5 are redefined.
  for (int colour : {0, 2, 6, 7, 8, 15}) EXPECT_FALSE(screen_.colours[colour]) << colour;
}

TEST_F(CatalogViewer, ScrollingStopsAtBothEnds) {
  // The last page shows the last line in row 22 and a blank row 23, so its top is 20 lines before
  // the last. With 100 lines that is 80: row 22 shows 80 + 20 = 100.
  const int last_top = LineCount() - 20;
  struct Case {
    const char* what;
    int downs, ups, top;
  };
  const Case cases[] = {
      {"up at the first line", 0, 1, 1},
      {"down one line", 1, 0, 2},
      {"down to the last page", last_top - 1, 0, last_top},
      {"down beyond the last page", last_top + 5, 0, last_top},
      {"back up by one", last_top + 5, 1, last_top - 1},
      {"back up beyond the first line", 3, 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    viewer_.Start();
    for (int i = 0; i < c.downs; ++i) keys_.Add({kKeyDown});
    for (int i = 0; i < c.ups; ++i) keys_.Add({kKeyUp});
    EXPECT_EQ(viewer_.Run(), Viewer::Outcome::kInputEnded);
    EXPECT_EQ(viewer_.TopLine(), c.top);
    ExpectPage(c.top);
    ExpectFixedLines();
  }
}

TEST_F(CatalogViewer, PageKeysGoAsFarAsTheArrowsWould) {
  const int last_top = LineCount() - 20;
  const int region_six = RegionStart(kRegionCount);
  // The cases with the jump need region 6 to start below the last scrolling position; otherwise
  // they would not show that End and page down leave such a top line where it is.
  ASSERT_GT(region_six, last_top);
  struct Case {
    const char* what;
    std::vector<int> keys;
    int top;
  };
  // A page key moves by kPageRows and is cut off at the limits. Two downs and a page up would give
  // 3 - 22, which becomes 1; page down from last_top - 2 ends at last_top.
  const Case cases[] = {
      {"page down", {kKeyPageDown}, 1 + kPageRows},
      {"page down twice, page up", {kKeyPageDown, kKeyPageDown, kKeyPageUp}, 1 + kPageRows},
      {"page up near the start", {kKeyDown, kKeyDown, kKeyPageUp}, 1},
      {"end", {kKeyEnd}, last_top},
      {"end, page down", {kKeyEnd, kKeyPageDown}, last_top},
      {"page down near the end", {kKeyEnd, kKeyUp, kKeyUp, kKeyPageDown}, last_top},
      {"end, home", {kKeyEnd, kKeyHome}, 1},
      // Beyond the last page after a jump, going down stays blocked.
      {"end after the jump to region 6",
       {kKeyF7, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter, kKeyEnd},
       region_six},
      {"page down after the jump to region 6",
       {kKeyF7, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter, kKeyPageDown},
       region_six},
      {"page up after the jump to region 6",
       {kKeyF7, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter, kKeyPageUp},
       region_six - kPageRows},
      {"page keys in the menu are ignored",
       {kKeyF7, kKeyPageDown, kKeyEnd, kKeyEnter},
       RegionStart(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Also puts the menu's selection back to region 1. The last case needs this, as the cases
    // before it leave region 6 selected.
    viewer_.Start();
    for (int key : c.keys) keys_.Add({key});
    EXPECT_EQ(viewer_.Run(), Viewer::Outcome::kInputEnded);
    EXPECT_EQ(viewer_.TopLine(), c.top);
    ExpectPage(c.top);
    ExpectFixedLines();
  }
  // The typed letters with the codes of the page keys' scan codes stay
  // without effect.
  viewer_.Start();
  const ScreenImage before = CaptureScreen(screen_);
  // As character codes these are 73, 81, 71 and 79, the scan codes of page up, page down, home and
  // end.
  EXPECT_EQ(Press({'I', 'Q', 'G', 'O'}), Viewer::Outcome::kInputEnded);
  EXPECT_EQ(CaptureScreen(screen_), before);
}

TEST_F(CatalogViewer, LastPageEndsWithOneBlankLine) {
  // More downs than needed, so the viewer is certain to be stopped at the last page whatever the
  // catalog's length.
  for (int i = 0; i < LineCount(); ++i) keys_.Add({kKeyDown});
  viewer_.Run();
  EXPECT_EQ(screen_.Text(22, 1, kLineWidth), document_.Text(LineCount()));
  EXPECT_EQ(screen_.Text(kLastPageRow, 1, kLineWidth), std::string(kLineWidth, ' '));
}

TEST_F(CatalogViewer, TypedLettersActByTheirCodes) {
  EXPECT_EQ(Press({'P', 'P', 'P', 'H'}), Viewer::Outcome::kInputEnded);
  EXPECT_EQ(viewer_.TopLine(), 3);
  EXPECT_TRUE(printer_.printouts.empty());

  Press({'p'});
  EXPECT_EQ(printer_.printouts.size(), 1u);
  EXPECT_EQ(viewer_.TopLine(), 3);

  Press({'A'});  // the code of F7
  EXPECT_EQ(MenuName(1).substr(0, 12), " Deutschland");
}

TEST_F(CatalogViewer, OtherKeysChangeNothing) {
  Press({kKeyDown});
  const ScreenImage before = CaptureScreen(screen_);
  // Enter has a meaning in the menu but none on the page. 0x100 does not fit in a byte, so cutting
  // it to one would turn it into 0.
  EXPECT_EQ(Press({kKeyEnter, 'h', 'a', 'q', 75, 77, 0x100}), Viewer::Outcome::kInputEnded);
  EXPECT_EQ(CaptureScreen(screen_), before);
  EXPECT_EQ(printer_.tests, 0);
}

TEST_F(CatalogViewer, MenuShowsRegionNamesInABox) {
  Press({kKeyDown, kKeyF7});
  const Cell frame = screen_.At(kMenuTop, kMenuLeft);
  EXPECT_EQ(frame.code, 218);  // ┌
  EXPECT_EQ(screen_.At(kMenuTop, kMenuRight).code, 191);
  EXPECT_EQ(screen_.At(kMenuBottom, kMenuLeft).code, 192);
  EXPECT_EQ(screen_.At(kMenuBottom, kMenuRight).code, 217);
  // The corners are checked above, so this loop runs strictly between them. The codes are the
  // single-line box characters of code page 437.
  for (int column = kMenuLeft + 1; column < kMenuRight; ++column) {
    EXPECT_EQ(screen_.At(kMenuTop, column).code, 196);
    EXPECT_EQ(screen_.At(kMenuBottom, column).code, 196);
  }
  // The frame takes the colours of the last character drawn: line top + 21, column 79.
  const CatalogLine& last_drawn = document_.Line(viewer_.TopLine() + 21);
  EXPECT_EQ(frame.foreground, last_drawn.foreground[kLineWidth - 1]);
  EXPECT_EQ(frame.background, last_drawn.background[kLineWidth - 1]);

  for (int region = 1; region <= kRegionCount; ++region) {
    EXPECT_EQ(screen_.At(kMenuTop + region, kMenuLeft).code, 179);
    EXPECT_EQ(screen_.At(kMenuTop + region, kMenuRight).code, 179);
    std::string name(RegionNames()[region - 1]);
    // The names are stored without padding, but the menu fills its whole inner width, so that the
    // selection bar reaches from frame to frame.
    name.resize(kRegionNameWidth, ' ');
    EXPECT_EQ(MenuName(region), name);
    EXPECT_EQ(MenuSelected(region), region == 1) << "region " << region;
  }
  const Cell unselected = screen_.At(kMenuTop + 2, kMenuLeft + 1);
  EXPECT_EQ(unselected.foreground, 0);
  EXPECT_EQ(unselected.background, 7);
}

TEST_F(CatalogViewer, MenuSelectionStopsAtFirstAndLastRegion) {
  Press({kKeyF7, kKeyUp});
  EXPECT_EQ(viewer_.SelectedRegion(), 1);
  // The menu is still open from the first Press. This F7 must not close it, or the ten downs would
  // scroll the page and TopLine() would not be 1.
  keys_.Add({kKeyF7});
  for (int i = 0; i < 10; ++i) keys_.Add({kKeyDown});
  viewer_.Run();
  EXPECT_EQ(viewer_.SelectedRegion(), kRegionCount);
  EXPECT_EQ(viewer_.TopLine(), 1);
  for (int region = 1; region <= kRegionCount; ++region) {
    EXPECT_EQ(MenuSelected(region), region == kRegionCount) << "region " << region;
  }
}

TEST_F(CatalogViewer, EscFromMenuLeavesTheScreenExactlyAsBefore) {
  Press({kKeyDown, kKeyDown, kKeyDown});
  const ScreenImage before = CaptureScreen(screen_);
  // Drops the images of the earlier keys, so that the indexes below count from the next Press.
  screen_.flushed.clear();

  EXPECT_EQ(Press({kKeyF7, kKeyDown, kKeyEsc}), Viewer::Outcome::kInputEnded);
  EXPECT_EQ(CaptureScreen(screen_), before);
  ASSERT_GE(screen_.flushed.size(), 2u);
  // Without this check the test would also pass if F7 did nothing at all, since the screen before
  // and after would be equal.
  EXPECT_NE(screen_.flushed[1], before) << "the menu was never shown";
  EXPECT_EQ(viewer_.TopLine(), 4);
  // Still in the page: the next key scrolls.
  Press({kKeyDown});
  EXPECT_EQ(viewer_.TopLine(), 5);
}

TEST_F(CatalogViewer, MenuFrameKeepsTheColoursOfItsFirstOpening) {
  // The first opening takes the colours of the last character drawn.
  const CatalogLine& last_drawn = document_.Line(kPageRows);
  // Just the two colours of this cell are compared later; its code 0 plays no part.
  const Cell first{0, last_drawn.foreground[kLineWidth - 1], last_drawn.background[kLineWidth - 1]};
  // If both colours were equal, the frame could not be told apart from one that took over the
  // black on black of the names.
  ASSERT_NE(first.foreground, first.background);
  // With the last region selected, the names end in black on black; the
  // frame must not take those colours when the menu opens again.
  const std::initializer_list<int> five_down = {kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown};
  struct Case {
    const char* what;
    std::vector<int> before;  // what happens after the first opening
  };
  const Case cases[] = {
      {"closed with the last region selected", {kKeyEsc}},
      {"closed twice", {kKeyEsc, kKeyF7, kKeyEsc}},
      {"closed with the first region selected", {kKeyUp, kKeyUp, kKeyUp, kKeyUp, kKeyUp, kKeyEsc}},
      {"left by a jump to the last region", {kKeyEnter}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The colours are fixed at a viewer's first opening, so each case gets a viewer of its own.
    // printer_ can be shared because no case prints.
    Document document;
    BuildCatalog(document);
    MemoryScreen screen;
    ScriptedKeys keys;
    Viewer viewer(document, screen, keys, printer_);
    viewer.Start();
    keys.Add({kKeyF7});
    keys.Add(five_down);
    for (int key : c.before) keys.Add({key});
    keys.Add({kKeyF7});
    EXPECT_EQ(viewer.Run(), Viewer::Outcome::kInputEnded);
    // Makes sure the menu is open at the end; otherwise the loop would compare colours of the
    // page.
    ASSERT_EQ(screen.At(kMenuTop, kMenuLeft).code, 218);
    for (int row = kMenuTop; row <= kMenuBottom; ++row) {
      for (int column : {kMenuLeft, kMenuRight}) {
        const Cell frame = screen.At(row, column);
        EXPECT_EQ(frame.foreground, first.foreground) << row << ", " << column;
        EXPECT_EQ(frame.background, first.background) << row << ", " << column;
      }
    }
  }
}

TEST_F(CatalogViewer, SelectionIsKeptBetweenOpenings) {
  // Two downs from region 1 select region 3. Esc closes the menu without a jump but must not reset
  // the selection, and neither must the Enter further down.
  Press({kKeyF7, kKeyDown, kKeyDown, kKeyEsc, kKeyF7});
  EXPECT_TRUE(MenuSelected(3));
  EXPECT_FALSE(MenuSelected(1));
  Press({kKeyEnter, kKeyF7});
  EXPECT_EQ(viewer_.SelectedRegion(), 3);
  EXPECT_TRUE(MenuSelected(3));
}

TEST_F(CatalogViewer, EnterJumpsToTheSelectedRegion) {
  for (int region = 1; region <= kRegionCount; ++region) {
    SCOPED_TRACE("region " + std::to_string(region));
    viewer_.Start();
    keys_.Add({kKeyF7});
    // Region 1 needs no down, region 6 needs five. The count is right because Start has reset the
    // selection left by the round before.
    for (int i = 1; i < region; ++i) keys_.Add({kKeyDown});
    keys_.Add({kKeyEnter});
    viewer_.Run();
    EXPECT_EQ(viewer_.TopLine(), RegionStart(region));
    ExpectPage(RegionStart(region));  // the page covers the box
    ExpectFixedLines();
  }
}

TEST_F(CatalogViewer, JumpNearTheEndShowsBlankLinesAndBlocksScrollingDown) {
  const int start = RegionStart(kRegionCount);
  const int shown = LineCount() - start + 1;
  // Fewer than 21 lines means that the region starts after LineCount() - 20, the last top line
  // that scrolling can reach. With 100 lines and a start at 90, 11 lines are shown and rows 13 to
  // 23 are blank.
  ASSERT_LT(shown, 21) << "the last region should leave blank rows below it";

  Press({kKeyF7, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter});
  EXPECT_EQ(viewer_.TopLine(), start);
  EXPECT_EQ(screen_.Text(kFirstPageRow, 1, kLineWidth), document_.Text(start));
  for (int row = kFirstPageRow + shown; row <= kLastPageRow; ++row) {
    EXPECT_EQ(screen_.Text(row, 1, kLineWidth), std::string(kLineWidth, ' ')) << "row " << row;
  }

  const ScreenImage before = CaptureScreen(screen_);
  Press({kKeyDown, kKeyDown});
  EXPECT_EQ(viewer_.TopLine(), start);
  EXPECT_EQ(CaptureScreen(screen_), before);

  // Going up still works from beyond the last page and moves by one line, not back to the last
  // scrolling position.
  Press({kKeyUp});
  EXPECT_EQ(viewer_.TopLine(), start - 1);
  ExpectPage(start - 1);
}

TEST_F(CatalogViewer, MenuNeedsRegions) {
  Document empty;
  empty.SetLine("no regions here");
  empty.AppendLine();
  MemoryScreen screen;
  ScriptedKeys keys;
  Viewer viewer(empty, screen, keys, printer_);
  viewer.Start();
  const ScreenImage before = CaptureScreen(screen);
  // With one line the last top line would be 1 - 20, below 1, so down has nowhere to go.
  keys.Add({kKeyF7, kKeyDown});
  EXPECT_EQ(viewer.Run(), Viewer::Outcome::kInputEnded);
  EXPECT_EQ(CaptureScreen(screen), before);  // no menu, and too short to scroll
}

TEST_F(CatalogViewer, PrintingSendsEveryLineAfterThePrinterTest) {
  Press({kKeyDown, kKeyPrint});
  EXPECT_EQ(printer_.tests, 1);
  ASSERT_EQ(printer_.printouts.size(), 1u);
  const auto& printout = printer_.printouts[0];
  // The size is asserted before the loop because printout[n - 1] would otherwise read past the end
  // of a short printout.
  ASSERT_EQ(printout.size(), static_cast<std::size_t>(LineCount()));
  for (int n = 1; n <= LineCount(); ++n) {
    EXPECT_EQ(printout[n - 1], document_.Text(n)) << "line " << n;
  }
  ExpectFixedLines();
  ExpectPage(2);
}

TEST_F(CatalogViewer, PrintoutIsNotedOnRow25ForTwoSeconds) {
  const std::string blank(kScreenColumns, ' ');
  printer_.receipt = "Printout written to /tmp/Bücher.prn";
  Press({kKeyDown, kKeyPrint, kKeyDown});
  // The receipt is UTF-8, where ü takes two bytes, but the screen has one code per cell. The
  // literal is split because the c of "cher" is a hex digit and would be read as part of \x81.
  std::string note =
      " Printout written to /tmp/B\x81"
      "cher.prn";  // ü is 129
  note.resize(kLineWidth, ' ');
  EXPECT_EQ(screen_.Text(kNoteRow, 1, kLineWidth), note);
  EXPECT_EQ(screen_.At(kNoteRow, 2), (Cell{'P', 7, 0}));
  EXPECT_EQ(viewer_.TopLine(), 3);  // keys act as ever while the note is shown
  ASSERT_FALSE(keys_.limits.empty());
  // The limit is what remains of the two seconds when the wait begins, so it may be slightly below
  // 2000 ms but not above.
  EXPECT_GT(keys_.limits.front(), std::chrono::milliseconds(1900));
  EXPECT_LE(keys_.limits.front(), std::chrono::milliseconds(2000));

  // When the time is up, the row is blank again, and the next wait has no limit.
  keys_.limits.clear();
  Press({ScriptedKeys::kTimePasses, kKeyDown, kKeyDown});
  EXPECT_EQ(screen_.Text(kNoteRow), blank);
  EXPECT_EQ(viewer_.TopLine(), 5);
  // Four waits take place here: the one that times out, two for the keys and one that finds the
  // script empty. Just the first had a limit to record.
  EXPECT_EQ(keys_.limits.size(), 1u);
  ExpectFixedLines();

  // The note is cut to the line, and goes also while the printer is not ready.
  printer_.receipt = "Printout sent to " + std::string(100, 'x');
  Press({kKeyPrint});
  // The receipt has 17 + 100 characters, too many for 79 columns. Dots take columns 77 to 79, and
  // column 80 stays blank.
  EXPECT_EQ(screen_.Text(kNoteRow, kLineWidth - 2, kScreenColumns), "... ");
  printer_.ready = false;
  Press({kKeyPrint, ScriptedKeys::kTimePasses, kKeyDown});
  EXPECT_EQ(screen_.Text(kNoteRow), blank);
  EXPECT_EQ(viewer_.TopLine(), 6);
  ExpectFixedLines();
}

TEST_F(CatalogViewer, PrinterNotReadyShowsMessageUntilAKeyIsPressed) {
  printer_.ready = false;
  Press({kKeyDown, kKeyPrint});
  ExpectLine(kHelpRow, PrinterNotReadyLine());
  ExpectLine(kTitleRow, TitleLine());
  ExpectPage(2);
  EXPECT_EQ(printer_.tests, 1);
  EXPECT_TRUE(printer_.printouts.empty());
}

TEST_F(CatalogViewer, KeyThatRemovesNotReadyMessageIsActedOn) {
  // Must outlive the table below, whose help_row is a string_view into it.
  const std::string blank(kLineWidth, ' ');
  struct Case {
    const char* what;
    int key;
    Viewer::Outcome outcome;
    int top;
    int printer_tests;
    std::string_view help_row;
  };
  const Case cases[] = {
      {"down scrolls", kKeyDown, Viewer::Outcome::kInputEnded, 2, 1, HelpLine()},
      {"an unused key is dropped", 'x', Viewer::Outcome::kInputEnded, 1, 1, HelpLine()},
      {"p tries again", kKeyPrint, Viewer::Outcome::kInputEnded, 1, 2, PrinterNotReadyLine()},
      {"Esc ends the viewer", kKeyEsc, Viewer::Outcome::kLeft, 1, 1, blank},
  };
  printer_.ready = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    viewer_.Start();
    // The printer and screen are shared by the cases, so counts and images have to start afresh
    // for the numbers in the table to hold.
    printer_.tests = 0;
    screen_.flushed.clear();
    EXPECT_EQ(Press({kKeyPrint, c.key}), c.outcome);
    EXPECT_EQ(viewer_.TopLine(), c.top);
    EXPECT_EQ(printer_.tests, c.printer_tests);
    EXPECT_EQ(screen_.Text(kHelpRow, 1, kLineWidth), c.help_row);
    // The message was on the screen while the viewer waited for the key.
    ASSERT_GE(screen_.flushed.size(), 2u);
    std::string shown;
    for (int column = 1; column <= kLineWidth; ++column) {
      // An image is stored row by row from index 0, while rows and columns count from 1: row 2,
      // column 1 is at index 80.
      shown +=
          static_cast<char>(screen_.flushed[1][(kHelpRow - 1) * kScreenColumns + column - 1].code);
    }
    EXPECT_EQ(shown, PrinterNotReadyLine());
  }
  EXPECT_TRUE(printer_.printouts.empty());
}

TEST_F(CatalogViewer, PrinterNotReadyLeavesWhiteOnBlueForTheNextBox) {
  printer_.ready = false;
  Press({kKeyPrint, kKeyF7});
  ExpectLine(kHelpRow, HelpLine());
  // The frame takes the colours used last, here 15 on 1 from the message, although the F7 has
  // already removed the message itself.
  EXPECT_EQ(screen_.At(kMenuTop, kMenuLeft), (Cell{218, 15, 1}));
}

// A printout that waits for the printer says so on row 25 until Esc
// cancels it; the viewer goes on with the page as it was.
TEST_F(CatalogViewer, EscCancelsAPrintoutThatWaits) {
  // Imitates a printer that is busy: Print asks go_on again and again and gives up when it returns
  // false. The 100 rounds are a bound, so the test ends even if Esc is not noticed. Cancelled()
  // tells the viewer that the false from Print means a cancelled printout and not a failed one.
  struct WaitingPrinter : RecordingPrinter {
    bool Print(const std::vector<std::string>&) override {
      for (int look = 0; look < 100; ++look) {
        if (!go_on()) return false;
        // Read after the first call of go_on, so the waiting note must be on the screen by then.
        if (look == 0) seen_while_waiting = screen->Text(kNoteRow, 1, kLineWidth);
      }
      return true;
    }
    void WhileWaiting(std::function<bool()> f) override { go_on = std::move(f); }
    bool Cancelled() const override { return true; }
    std::function<bool()> go_on;
    const MemoryScreen* screen = nullptr;
    std::string seen_while_waiting;
  } waiting;
  waiting.screen = &screen_;
  Viewer viewer{document_, screen_, keys_, waiting};
  viewer.Start();
  // During the printout the keys are read through go_on: 'x' is dropped and Esc cancels. The down
  // after it must be left for the page.
  keys_.Add(
      {kKeyPrint, ScriptedKeys::kTimePasses, 'x', ScriptedKeys::kTimePasses, kKeyEsc, kKeyDown});
  EXPECT_EQ(viewer.Run(), Viewer::Outcome::kInputEnded);
  // rfind from position 0 can match at the start alone, so this tests for a prefix and ignores the
  // padding behind the text.
  EXPECT_EQ(waiting.seen_while_waiting.rfind(" Waiting for the printer... Press ESC to cancel", 0),
            0u)
      << waiting.seen_while_waiting;
  EXPECT_EQ(screen_.Text(kNoteRow, 1, 20), " Printout cancelled.");
  // An empty std::function tests false. The viewer has to take its callback back once Print
  // returns.
  EXPECT_FALSE(waiting.go_on) << "still watching after the printout";
  EXPECT_EQ(viewer.TopLine(), 2) << "the key after the printout is acted on";
  ExpectFixedLines();
}

TEST_F(CatalogViewer, FailedPrintoutEndsTheViewer) {
  printer_.fails = true;
  keys_.Add({kKeyPrint, kKeyDown});
  EXPECT_EQ(viewer_.Run(), Viewer::Outcome::kPrintFailed);
  EXPECT_EQ(viewer_.PrintError(), "the paper caught fire");
  // The down after the failure has not been read, which shows that Run returned at once.
  EXPECT_EQ(keys_.Left(), 1u);
}

TEST_F(CatalogViewer, EscLeavesWithClearScreenStandardColoursAndCursor) {
  EXPECT_EQ(Press({kKeyDown, kKeyEsc, kKeyDown}), Viewer::Outcome::kLeft);
  EXPECT_EQ(keys_.Left(), 1u);
  // A default image is a screen of default cells, so title, help and page must all be gone.
  EXPECT_EQ(CaptureScreen(screen_), ScreenImage{});
  EXPECT_TRUE(screen_.cursor_visible);
  for (const auto& colour : screen_.colours) EXPECT_FALSE(colour);
}

}  // namespace
}  // namespace catalog
