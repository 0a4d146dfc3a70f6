/*
 * Lets the user edit a box directly on the screen: the drawn cells are the working copy, and the
 * record follows only when Save reads their colours back. Run polls the keys and hands each action
 * to Step, except ESC, which ends the loop. The cursor is painted into the same picture, so the
 * pixels under it are kept in area_ and have to be put back before a cell is changed, read for
 * saving or left. TestPlay, Find and GoToRound ask about saving first, then draw the round again
 * from the file and put the cursor back at home.
 */
#include "cobra/editor.h"

#include <array>
#include <cstdint>

#include "cobra/board.h"
#include "cobra/errors.h"
#include "cobra/layout.h"
#include "cobra/panel.h"
#include "cobra/play.h"
#include "cobra/probes.h"
#include "display/large_letters.h"
#include "platform/keystroke.h"
#include "services/dialog_box.h"
#include "services/services.h"

namespace keltar::cobra {

namespace {
constexpr int kF2 = scan::kF1 + 1, kF3 = scan::kF1 + 2, kF4 = scan::kF1 + 3, kF5 = scan::kF1 + 4;
constexpr int kExtended = 2;
constexpr int kMaxDigits = 2;

// The press cycle: 1 empty, 2 obstacle, 3 monster.
constexpr int kPressEmpty = 1, kPressObstacle = 2, kPressMonster = 3;

class Editor {
 public:
  Editor(Machine& m, Services& s, int& round, std::string record)
      : m_(m), s_(s), round_(round), record_(std::move(record)) {}

  void Run() {
    PlaceCursor();
    for (;;) {
      const Keystroke k = m_.PollKey();
      const int code = k.code;
      // The count tells a function key from a plain character with the same code.
      const bool extended = k.count == kExtended;
      if (code == '2' || code == scan::kDown) {
        Step(1, [&] { MoveCursor(0, kCell); });
      } else if (code == '4' || code == scan::kLeft) {
        Step(2, [&] { MoveCursor(-kCell, 0); });
      } else if (code == '6' || code == scan::kRight) {
        Step(3, [&] { MoveCursor(kCell, 0); });
      } else if (code == '8' || code == scan::kUp) {
        Step(4, [&] { MoveCursor(0, -kCell); });
      } else if (code == kF2 && extended) {
        Step(5, [&] { TestPlay(); });
      } else if (code == kF3 && extended) {
        Step(6, [&] { Find(); });
      } else if (code == kF4 && extended) {
        // At round 99 the key does nothing and does not ask about saving; F5 does the same at
        // round 1.
        if (round_ < kLastRound) Step(7, [&] { GoToRound(round_ + 1); });
      } else if (code == kF5 && extended) {
        if (round_ > kFirstRound) Step(8, [&] { GoToRound(round_ - 1); });
      } else if (code == key::kEsc) {
        AskToSave();
        return;
      } else if (code == key::kSpace || code == key::kEnter) {
        Step(9, [&] { ChangeCell(); });
      }
    }
  }

 private:
  // The location is 800 + n: a run-time failure in Find is reported as 806, and Run goes on
  // polling.
  void Step(int n, auto&& step) { Guarded(m_, where::kEditor + n, step); }

  // --- the cursor and the 33 x 33 pixels under it ---
  int AreaX() const { return cx_ - kCursorHalf; }
  int AreaY() const { return cy_ - kCursorHalf; }
  void SaveArea() {
    for (int y = 0; y < kArea; ++y)
      for (int x = 0; x < kArea; ++x)
        area_[std::size_t(y * kArea + x)] =
            std::uint8_t(m_.display.ReadPixel(AreaX() + x, AreaY() + y));
  }
  void RestoreArea() {
    for (int y = 0; y < kArea; ++y)
      for (int x = 0; x < kArea; ++x)
        m_.display.SetPixel(AreaX() + x, AreaY() + y, area_[std::size_t(y * kArea + x)]);
  }
  void DrawCursor() {
    Display& d = m_.display;
    const int l = cx_ - kCursorHalf, r = cx_ + kCursorHalf;
    const int t = cy_ - kCursorHalf, b = cy_ + kCursorHalf;
    d.DrawLine(l, t, r, t, kCursorColour);
    d.DrawLine(r, t, r, b, kCursorColour);
    d.DrawLine(r, b, l, b, kCursorColour);
    d.DrawLine(l, b, l, t, kCursorColour);
  }
  // Expects a board with no cursor on it: nothing is restored here, and the pixels at home are
  // saved as they stand.
  void PlaceCursor() {
    cx_ = kCursorLeft;
    cy_ = kCursorTop;
    SaveArea();
    DrawCursor();
    presses_ = 0;
  }
  void MoveCursor(int dx, int dy) {
    const int x = cx_ + dx, y = cy_ + dy;
    if (x < kCursorLeft || x > kCursorRight || y < kCursorTop || y > kCursorBottom) return;
    // RestoreArea works from the old centre, so it must come before cx_ and cy_ change. SaveArea
    // needs the new centre and must run before DrawCursor, or the red lines would be kept as part
    // of the board.
    RestoreArea();
    cx_ = x;
    cy_ = y;
    SaveArea();
    DrawCursor();
    presses_ = 0;
  }

  // --- changing and saving ---
  void ChangeCell() {
    modified_ = true;
    presses_ = presses_ == kPressMonster ? kPressEmpty : presses_ + 1;
    // A piece covers 32 x 32 pixels but the cursor 33 x 33: without this, its right and bottom
    // lines would survive the copy and be saved as board.
    RestoreArea();
    const bool empty = m_.display.ReadPixel(cx_, cy_) == kEmptyColour;
    // Emptying an empty cell would change nothing, so the first press there goes on to 2 and the
    // presses run obstacle, monster, empty. On an obstacle they run empty, obstacle, monster.
    if (presses_ == kPressEmpty && empty) presses_ = kPressObstacle;
    const Point piece = presses_ == kPressEmpty      ? kEmptyCell
                        : presses_ == kPressObstacle ? kObstacleA
                                                     : kMonsterPiece;
    m_.display.CopyBlock(piece.x, piece.y, AreaX(), AreaY(), kPieceBytes, kCell);
    SaveArea();
    DrawCursor();
  }

  void AskToSave() {
    RestoreArea();
    if (!modified_) return;
    s_.ShowDialog(dialog::kEditor, dialog::kOpen);
    int code = 0;
    do {
      code = m_.PollKey().code;
    } while (code != 'y' && code != 'Y' && code != 'n' && code != 'N');
    // The dialog closes before Save, which reads the cells from the screen.
    s_.ShowDialog(0, dialog::kClose);
    // Cleared for either answer: after a no, the steps that stay in the editor read the record
    // from the file again, which drops the changes.
    modified_ = false;
    if (code == 'y' || code == 'Y') Save();
  }

  void Save() {
    RestoreArea();
    modified_ = false;
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        // The last cell (14, 13) is index 15 + 14 + 195 = 224, the end of a 225-byte record.
        char& byte = record_[std::size_t(CellByte(c, r))];
        switch (ColourAt(m_.display, CellAt(c, r), kIdentityProbe)) {
          case kObstacleColour:
            byte = '1';
            break;
          case kEmptyColour:
            byte = '0';
            break;
          case kMonsterColour:
            byte = 'M';
            break;
          default:
            break;  // a colour no piece has there: the byte stays
        }
      }
    }
    m_.files.Channel(kLevelChannel).Write(round_, record_);
  }

  // --- the keys that leave the box ---
  void RedrawBoard() {
    DrawBoardFrame(m_.display, kFrameX, kFrameY, kFrameWidth, kFrameHeight);
    record_ = DrawRound(m_, round_);
  }

  void TestPlay() {
    RestoreArea();
    AskToSave();
    // The game draws the box from the file: a change not saved is not played.
    PlayCobra(m_, s_, round_, true);
    RedrawBoard();
    DrawEditorPanel(m_.display, round_);
    PlaceCursor();
  }

  void Find() {
    AskToSave();
    s_.ShowDialog(dialog::kFindRound, dialog::kOpen);
    std::string input = "   ";
    int n = 0;
    // The place follows n, so the old mark is blanked before n changes.
    auto mark = [&](const char* text) {
      DrawLabel(m_.display, text, kFindInput.x + 16 * n, kFindMarkY);
    };
    for (;;) {
      mark("-");
      const int code = m_.PollKey().code;
      // ENTER counts only after a digit, so stoi below has a number to read.
      if (code == key::kEnter && n >= 1) break;
      bool changed = false;
      if (code == key::kBackspace && n >= 1) {
        input[std::size_t(n - 1)] = ' ';
        mark(" ");
        --n;
        changed = true;
      } else if (code >= '0' && code <= '9') {
        mark(" ");
        ++n;
        input[std::size_t(n - 1)] = char(code);
        changed = true;
      }
      if (changed) {
        DrawLabel(m_.display, input, kFindInput.x, kFindInput.y);
        if (n == kMaxDigits) break;
      }
    }
    // stoi stops at the trailing blanks: "7  " gives 7. An entry of 0 becomes round 1 when
    // DrawRound clamps it through the reference.
    round_ = std::stoi(input);
    s_.ShowDialog(0, dialog::kClose);
    RedrawBoard();
    PlaceCursor();
  }

  void GoToRound(int round) {
    // Needed even with nothing to save, because it takes the cursor off: in column 14 its right
    // line is at x 496, in the frame, which DrawRound does not redraw.
    AskToSave();
    round_ = round;
    record_ = DrawRound(m_, round_);
    PlaceCursor();
  }

  static constexpr int kArea = 2 * kCursorHalf + 1;  // 33 pixels square

  Machine& m_;
  Services& s_;
  int& round_;
  std::string record_;
  int cx_ = kCursorLeft, cy_ = kCursorTop;
  // The screen under the cursor: 33 x 33 pixels, more than the 1001 entries
  // of the shared editor cursor table hold, so it has storage of its own.
  std::array<std::uint8_t, kArea * kArea> area_{};
  // Place in the press cycle for the cell under the cursor; 0 means not pressed since the cursor
  // arrived.
  int presses_ = 0;
  bool modified_ = false;
};
}  // namespace

void RunEditor(Machine& m, Services& s, int& round, std::string record) {
  Editor(m, s, round, std::move(record)).Run();
}

}  // namespace keltar::cobra
