// The catalog viewer: a fixed title line, a page of 22 catalog lines, a fixed
// help line; scrolling, the region menu, printing and leaving.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "document.h"
#include "printer.h"
#include "screen.h"

namespace catalog {

inline constexpr int kPageRows = 22;  // screen rows 2..23
inline constexpr int kFirstPageRow = 2;
inline constexpr int kTitleRow = 1;
inline constexpr int kHelpRow = 24;
// Blank but for a short note on where a printout went.
inline constexpr int kNoteRow = 25;
inline constexpr std::chrono::seconds kNoteTime{2};

class Viewer {
 public:
  enum class Outcome {
    kLeft,         // Esc in the page: the screen is cleared and the colours are standard
    kInputEnded,   // the key source ran dry (input closed or the program is asked to stop)
    kPrintFailed,  // a write failed after the printer test had passed; see PrintError()
  };

  Viewer(const Document& document, Screen& screen, KeySource& keys, Printer& printer);

  // Sets up the screen and shows the first page.
  void Start();
  // The key loop, until the viewer is left or cannot go on.
  Outcome Run();

  int TopLine() const { return top_line_; }
  int SelectedRegion() const { return selected_region_; }
  const std::string& PrintError() const { return print_error_; }

 private:
  enum class MenuEnd { kJumped, kClosed, kInputEnded };
  enum class PrintEnd { kDone, kNotReady, kFailed, kInputEnded };

  using Clock = std::chrono::steady_clock;

  bool AwaitKey();
  int NextKey();
  void SetColours(std::uint8_t foreground, std::uint8_t background);
  void Write(int row, int column, std::string_view cp437_text);
  void DrawLine(int row, int line);
  void DrawPage();
  int LastTopLine() const;
  void ScrollUp();
  void ScrollDown();
  void JumpTo(int top_line);
  void ShowNote(std::string_view utf8_text);
  void ClearNote();
  MenuEnd RegionMenu();
  void DrawRegionNames(int first_row);
  PrintEnd PrintCatalog();
  PrintEnd PrintWhenReady();
  void Leave();

  const Document& document_;
  Screen& screen_;
  KeySource& keys_;
  Printer& printer_;

  int top_line_ = 1;
  int selected_region_ = 1;
  // The colours in which the next character is written.
  std::uint8_t foreground_ = 7;
  std::uint8_t background_ = 0;
  // The menu frame keeps the colours of its first opening (foreground, background).
  std::optional<std::pair<std::uint8_t, std::uint8_t>> frame_colours_;
  // When the note on row 25 goes away.
  std::optional<Clock::time_point> note_until_;
  std::string print_error_;
};

}  // namespace catalog
