#include "viewer.h"

#include <algorithm>
#include <vector>

#include "content.h"
#include "cp437.h"

namespace catalog {

namespace {

// The viewer's own shades: a light blue-grey for body text and three reds
// from bright to dark for the banners (6-bit red, green, blue).
struct ColourDefinition {
  int colour, red, green, blue;
};
constexpr ColourDefinition kViewerColours[] = {
    {1, 25, 35, 50},
    {3, 54, 0, 0},
    {4, 46, 0, 0},
    {5, 60, 0, 0},
};

constexpr int kMenuColumn = 14;
constexpr int kMenuWidth = 52;

constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kBlue = 1;
constexpr std::uint8_t kLightGrey = 7;
constexpr std::uint8_t kWhite = 15;

constexpr char kWaitingNote[] = "Waiting for the printer... Press ESC to cancel the printout.";
constexpr char kCancelledNote[] = "Printout cancelled.";

}  // namespace

Viewer::Viewer(const Document& document, Screen& screen, KeySource& keys, Printer& printer)
    : document_(document), screen_(screen), keys_(keys), printer_(printer) {}

// Shows what has been drawn and waits until a key is pending; meanwhile the
// note on row 25 goes when its time is up. False when no key will come.
bool Viewer::AwaitKey() {
  screen_.Flush();
  if (note_until_) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*note_until_ - Clock::now());
    if (left.count() <= 0 || !keys_.KeyWithin(left)) {
      ClearNote();
      screen_.Flush();
    }
  }
  return keys_.WaitForKey();
}

int Viewer::NextKey() {
  return AwaitKey() ? keys_.NextKey() : KeySource::kNoMoreKeys;
}

void Viewer::SetColours(std::uint8_t foreground, std::uint8_t background) {
  foreground_ = foreground;
  background_ = background;
}

void Viewer::Write(int row, int column, std::string_view cp437_text) {
  for (char c : cp437_text) {
    screen_.Put(row, column++, Cell{static_cast<std::uint8_t>(c), foreground_, background_});
  }
}

// Writes catalog line `line` on screen row `row`, each character in its own
// colours; the current colours end up as those of the line's last column.
void Viewer::DrawLine(int row, int line) {
  const CatalogLine& text = document_.Line(line);
  for (int column = 1; column <= kLineWidth; ++column) {
    SetColours(text.foreground[column - 1], text.background[column - 1]);
    screen_.Put(row, column, Cell{text.text[column - 1], foreground_, background_});
  }
}

void Viewer::DrawPage() {
  for (int row = kFirstPageRow; row < kFirstPageRow + kPageRows; ++row) {
    DrawLine(row, top_line_ + row - kFirstPageRow);
  }
}

void Viewer::Start() {
  screen_.Clear();
  screen_.SetCursorVisible(false);
  for (const ColourDefinition& c : kViewerColours) {
    screen_.DefineColour(c.colour, c.red, c.green, c.blue);
  }
  SetColours(kBlack, kLightGrey);
  Write(kTitleRow, 1, TitleLine());
  Write(kHelpRow, 1, HelpLine());
  top_line_ = 1;
  selected_region_ = 1;
  note_until_.reset();
  DrawPage();
}

Viewer::Outcome Viewer::Run() {
  for (;;) {
    switch (NextKey()) {
      case kKeyUp:
        ScrollUp();
        break;
      case kKeyDown:
        ScrollDown();
        break;
      // The page keys go as far as the arrow keys would: never above line 1,
      // never down beyond the last page.
      case kKeyPageUp:
        JumpTo(std::max(1, top_line_ - kPageRows));
        break;
      case kKeyPageDown:
        if (top_line_ < LastTopLine()) JumpTo(std::min(top_line_ + kPageRows, LastTopLine()));
        break;
      case kKeyHome:
        JumpTo(1);
        break;
      case kKeyEnd:
        if (top_line_ < LastTopLine()) JumpTo(LastTopLine());
        break;
      case kKeyF7:
        if (document_.RegionCount() > 0 && RegionMenu() == MenuEnd::kInputEnded) {
          return Outcome::kInputEnded;
        }
        break;
      case kKeyPrint:
        switch (PrintCatalog()) {
          case PrintEnd::kFailed:
            return Outcome::kPrintFailed;
          case PrintEnd::kInputEnded:
            return Outcome::kInputEnded;
          case PrintEnd::kDone:
          case PrintEnd::kNotReady:
            break;
        }
        break;
      case kKeyEsc:
        Leave();
        return Outcome::kLeft;
      case KeySource::kNoMoreKeys:
        return Outcome::kInputEnded;
      default:
        break;
    }
  }
}

void Viewer::ScrollUp() {
  if (top_line_ <= 1) return;
  --top_line_;
  const int last_row = kFirstPageRow + kPageRows - 1;
  for (int row = last_row; row > kFirstPageRow; --row) {
    for (int column = 1; column <= kLineWidth; ++column) {
      screen_.Put(row, column, screen_.At(row - 1, column));
    }
  }
  DrawLine(kFirstPageRow, top_line_);
}

// The top line of the last page, which shows the last line on row 22 and a
// blank line below it.
int Viewer::LastTopLine() const {
  return std::max(1, document_.LineCount() - (kPageRows - 2));
}

void Viewer::ScrollDown() {
  if (top_line_ >= LastTopLine()) return;
  ++top_line_;
  const int last_row = kFirstPageRow + kPageRows - 1;
  for (int row = kFirstPageRow; row < last_row; ++row) {
    for (int column = 1; column <= kLineWidth; ++column) {
      screen_.Put(row, column, screen_.At(row + 1, column));
    }
  }
  DrawLine(last_row, top_line_ + kPageRows - 1);
}

void Viewer::JumpTo(int top_line) {
  if (top_line == top_line_) return;
  top_line_ = top_line;
  DrawPage();
}

void Viewer::DrawRegionNames(int first_row) {
  const auto& names = RegionNames();
  for (int region = 1; region <= document_.RegionCount(); ++region) {
    if (region == selected_region_) {
      SetColours(kWhite, kBlack);
    } else {
      SetColours(kBlack, kLightGrey);
    }
    const std::string_view name =
        region <= static_cast<int>(names.size()) ? names[region - 1] : std::string_view{};
    std::string padded(name);
    padded.resize(kRegionNameWidth, ' ');
    Write(first_row + region - 1, kMenuColumn + 1, padded);
    foreground_ = kBlack;
  }
}

Viewer::MenuEnd Viewer::RegionMenu() {
  const ScreenImage saved = CaptureScreen(screen_);
  const int regions = document_.RegionCount();
  const int height = regions + 2;
  const int top = (24 - height) / 2;
  const int right = kMenuColumn + kMenuWidth - 1;

  // The box takes the current colours at its first opening: those of the
  // last character written. It keeps them, for afterwards the current colours
  // are those of the last name, which may be black on black.
  if (!frame_colours_) frame_colours_.emplace(foreground_, background_);
  SetColours(frame_colours_->first, frame_colours_->second);
  const std::string rule(kMenuWidth - 2, "─"_cp437[0]);
  const std::string blank(kMenuWidth - 2, ' ');
  Write(top, kMenuColumn, "┌"_cp437);
  Write(top, kMenuColumn + 1, rule);
  Write(top, right, "┐"_cp437);
  for (int row = top + 1; row < top + height - 1; ++row) {
    Write(row, kMenuColumn, "│"_cp437);
    Write(row, kMenuColumn + 1, blank);
    Write(row, right, "│"_cp437);
  }
  Write(top + height - 1, kMenuColumn, "└"_cp437);
  Write(top + height - 1, kMenuColumn + 1, rule);
  Write(top + height - 1, right, "┘"_cp437);
  DrawRegionNames(top + 1);

  for (;;) {
    switch (NextKey()) {
      case kKeyUp:
        if (selected_region_ > 1) --selected_region_;
        DrawRegionNames(top + 1);
        break;
      case kKeyDown:
        if (selected_region_ < regions) ++selected_region_;
        DrawRegionNames(top + 1);
        break;
      case kKeyEnter:
        // The page covers the box. The jump may show blank lines below the
        // catalog's end; scrolling down then stays blocked.
        top_line_ = document_.RegionStart(selected_region_);
        DrawPage();
        return MenuEnd::kJumped;
      case kKeyEsc:
        RestoreScreen(screen_, saved);
        return MenuEnd::kClosed;
      case KeySource::kNoMoreKeys:
        return MenuEnd::kInputEnded;
      default:
        break;
    }
  }
}

Viewer::PrintEnd Viewer::PrintCatalog() {
  // A printer that keeps the printout waiting says so on row 25, and Esc
  // gives up on it; other keys typed meanwhile are dropped.
  bool noted = false;
  printer_.WhileWaiting([this, &noted] {
    if (!noted) {
      ShowNote(kWaitingNote);
      screen_.Flush();
      noted = true;
    }
    while (keys_.KeyWithin(std::chrono::milliseconds(0))) {
      const int key = keys_.NextKey();
      if (key == kKeyEsc) return false;
      // A stop request ends the printout as interrupted, in the printer.
      if (key == KeySource::kNoMoreKeys) return true;
    }
    return true;
  });
  const PrintEnd end = PrintWhenReady();
  printer_.WhileWaiting(nullptr);
  return end;
}

Viewer::PrintEnd Viewer::PrintWhenReady() {
  const bool ready = printer_.Ready();
  if (!ready && printer_.Cancelled()) {
    ShowNote(kCancelledNote);
    return PrintEnd::kDone;
  }
  if (!ready) {
    SetColours(kBlack, kLightGrey);
    Write(kHelpRow, 1, PrinterNotReadyLine());
    // The key that removes the message stays pending and is the next command.
    if (!AwaitKey()) return PrintEnd::kInputEnded;
    Write(kHelpRow, 1, HelpLine());
    SetColours(kWhite, kBlue);
    return PrintEnd::kNotReady;
  }
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(document_.LineCount()));
  for (int n = 1; n <= document_.LineCount(); ++n) lines.emplace_back(document_.Text(n));
  if (!printer_.Print(lines)) {
    if (printer_.Cancelled()) {
      ShowNote(kCancelledNote);
      return PrintEnd::kDone;
    }
    print_error_ = printer_.Error();
    return PrintEnd::kFailed;
  }
  ShowNote(printer_.Receipt());
  return PrintEnd::kDone;
}

// A line of its own on row 25, light grey on black, cut to the line width;
// the current text colours stay as they are.
void Viewer::ShowNote(std::string_view utf8_text) {
  std::string text = " " + Cp437FromUtf8(utf8_text);
  if (text.size() > static_cast<std::size_t>(kLineWidth)) {
    text.resize(kLineWidth - 3);
    text += "...";
  }
  text.resize(kLineWidth, ' ');
  for (int column = 1; column <= kLineWidth; ++column) {
    screen_.Put(kNoteRow, column,
                Cell{static_cast<std::uint8_t>(text[column - 1]), kLightGrey, kBlack});
  }
  note_until_ = Clock::now() + kNoteTime;
}

void Viewer::ClearNote() {
  for (int column = 1; column <= kLineWidth; ++column) screen_.Put(kNoteRow, column, Cell{});
  note_until_.reset();
}

void Viewer::Leave() {
  note_until_.reset();
  screen_.Clear();
  screen_.StandardColours();
  SetColours(kLightGrey, kBlack);
  screen_.SetCursorVisible(true);
  screen_.Flush();
}

}  // namespace catalog
