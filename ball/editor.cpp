/*
 * Lets the player edit level boxes directly on the screen, which holds the only copy of unsaved
 * changes. Run polls keys and passes each to a command; the commands share the cursor position,
 * the pixels saved from under the cursor and the modified flag. The cursor is painted over the
 * box, so it has to be taken off with RestoreArea before cells are read or redrawn, and the area
 * saved again afterwards. Commands that leave the box go through AskToSave first, because
 * ShowRound then draws over it from the file.
 */
#include "ball/editor.h"

#include <string>

#include "ball/board.h"
#include "ball/layout.h"
#include "ball/level_file.h"
#include "ball/panel.h"
#include "ball/play.h"
#include "ball/probes.h"
#include "display/large_letters.h"
#include "platform/keystroke.h"
#include "services/dialog_box.h"

namespace keltar::ball {

namespace {
// Home is cell (1, 3) at x 16, y 64. MoveCursor also uses it as its left and upper limit, which
// keeps the cursor out of the entry rows.
constexpr int kHomeX = CellX(1), kHomeY = CellY(kEntryRows + 1);
constexpr int kRightmostX = CellX(kColumns);
constexpr int kF2 = scan::kF1 + 1, kF3 = scan::kF1 + 2, kF4 = scan::kF1 + 3, kF5 = scan::kF1 + 4;
constexpr int kMaxDigits = 2;

class Editor {
 public:
  Editor(Machine& m, Services& s, BallSession& session) : m_(m), s_(s), session_(session) {}

  void Run() {
    m_.vars.RoundNumber = kFirstRound;
    // The round has to be drawn before PlaceCursor, which saves the pixels it finds at the home
    // cell.
    ShowRound();
    BallPanel(m_, kEditorPanel);
    m_.display.StandardPalette();
    PlaceCursor();
    for (;;) {
      const Keystroke k = m_.PollKey();
      // A count of 2 marks a function key; without this test a plain character with the same code
      // would set off a command.
      const bool function_key = k.count == 2;
      const int round = m_.vars.RoundNumber;
      if (function_key && k.code == kF2) {
        TestPlay();
      } else if (function_key && k.code == kF3) {
        FindRound();
      } else if (function_key && k.code == kF4 && round < kLastRound) {
        StepRound(+1);
      } else if (function_key && k.code == kF5 && round > kFirstRound) {
        StepRound(-1);
      } else if (k.code == key::kEsc) {
        AskToSave();
        return;
      } else if (k.code == key::kSpace) {
        SwitchBlock();
      } else if (!MoveCursor(k.code)) {
        // A pass without another command draws the cursor, so after a move it appears on the next
        // such pass. The cell's corner colour picks the matching cursor picture.
        DrawBallCursor(m_.display, x_, y_, CornerAt(m_.display, x_, y_));
      }
    }
  }

 private:
  // --- the cursor's cell ---
  void SaveArea() {
    // Pixels are stored line by line: pixel (i, j) of the cell goes to entry 24 * j + i, 576
    // entries in all.
    auto& keep = m_.tables.editor_cursor_background;
    for (int j = 0; j < kCellSize; ++j)
      for (int i = 0; i < kCellSize; ++i)
        keep[std::size_t(j * kCellSize + i)] = std::int16_t(m_.display.ReadPixel(x_ + i, y_ + j));
  }
  void RestoreArea() {
    // The table is left unchanged, so restoring twice at the same place does no harm; AskToSave
    // and Save rely on that.
    const auto& keep = m_.tables.editor_cursor_background;
    for (int j = 0; j < kCellSize; ++j)
      for (int i = 0; i < kCellSize; ++i)
        m_.display.SetPixel(x_ + i, y_ + j, keep[std::size_t(j * kCellSize + i)]);
  }
  void PlaceCursor() {
    x_ = kHomeX;
    y_ = kHomeY;
    SaveArea();
  }

  // Moves the cursor for a steering key; false when the key is none or the
  // cursor is at its limit.
  bool MoveCursor(int code) {
    int dx = 0, dy = 0;
    if (code == '2' || code == scan::kDown) dy = y_ < kBottomRowY ? kCellSize : 0;
    if (code == '4' || code == scan::kLeft) dx = x_ > kHomeX ? -kCellSize : 0;
    if (code == '6' || code == scan::kRight) dx = x_ < kRightmostX ? kCellSize : 0;
    if (code == '8' || code == scan::kUp) dy = y_ > kHomeY ? -kCellSize : 0;
    // At a limit the step stays 0: at x 472, column 20, a move right returns false and Run redraws
    // the cursor instead.
    if (dx == 0 && dy == 0) return false;
    RestoreArea();
    x_ += dx;
    y_ += dy;
    SaveArea();
    return true;
  }

  void SwitchBlock() {
    modified_ = true;
    // Read before the cell is redrawn, since it decides which way the block switches.
    const int under = CornerAt(m_.display, x_, y_);
    RestoreArea();
    if (under == kEmpty) {
      DrawPiece(m_.display, kBlockPiece, x_, y_);
      // Saved between the new piece and the cursor: earlier would keep the old cell, later would
      // keep the cursor's own picture as background.
      SaveArea();
      DrawBallCursor(m_.display, x_, y_, kBlock);
    } else if (under == kBlock) {
      DrawPiece(m_.display, kEditorEmptyPiece, x_, y_);
      SaveArea();
      DrawBallCursor(m_.display, x_, y_, kEmpty);
    }
  }

  // --- the box and the file ---
  void ShowRound() {
    DrawBoardFrame(m_.display);
    LoadRound(m_);
  }

  void AskToSave() {
    // Done even when nothing has changed, so callers get a box without the cursor and have to
    // place it anew.
    RestoreArea();
    if (!modified_) return;
    s_.ShowDialog(dialog::kEditor, dialog::kOpen);
    // Only y or n ends the loop; other keys, Esc included, are ignored.
    for (;;) {
      const int key = m_.PollKey().code;
      if (key == 'y' || key == 'Y') {
        s_.ShowDialog(0, dialog::kClose);
        Save();
        break;
      }
      if (key == 'n' || key == 'N') {
        s_.ShowDialog(0, dialog::kClose);
        break;
      }
    }
    // After n the flag is cleared too; the edits go when the box is next drawn from the file.
    modified_ = false;
  }

  // The record as the screen shows it: a block wherever a cell's centre is
  // grey, rows 1 and 2 included.
  void Save() {
    // A cursor still on the screen would be read as part of its cell.
    RestoreArea();
    modified_ = false;
    std::string record(kRecordLength, kEmptyByte);
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kColumns; ++c)
        if (CellContent(m_.display, c, r) == kBlock)
          record[std::size_t(kColumns * (r - 1) + c - 1)] = kBlockByte;
    WriteLevelRecord(m_, m_.vars.RoundNumber, record);
  }

  // --- the function keys ---
  void TestPlay() {
    RestoreArea();
    AskToSave();
    // The test play uses the same screen, so panel, box, palette and cursor are all set up again
    // afterwards.
    PlayBall(m_, s_, session_, true);
    BallPanel(m_, kEditorPanel);
    ShowRound();
    m_.display.StandardPalette();
    PlaceCursor();
  }

  // FIND ROUND NR.: up to two digits, ended by Enter or by the second
  // digit; Backspace takes the last digit back. There is no way out but a
  // number.
  void FindRound() {
    Display& d = m_.display;
    // Has to come before RoundNumber changes, because Save writes to the record RoundNumber names.
    AskToSave();
    s_.ShowDialog(dialog::kFindRound, dialog::kOpen);
    std::string input = "   ";
    int n = 0;
    // The mark follows n: 256 for the first digit, 272 for the second.
    auto mark_x = [&] { return kFindDigits.x + 16 * n; };
    for (;;) {
      DrawLabel(d, "-", mark_x(), kFindMarkY);
      const int key = m_.PollKey().code;
      if (key == key::kEnter && n >= 1) break;
      bool changed = false;
      if (key == key::kBackspace && n >= 1) {
        input[std::size_t(n - 1)] = ' ';
        DrawLabel(d, " ", mark_x(), kFindMarkY);
        --n;
        changed = true;
      } else if (key >= '0' && key <= '9') {
        DrawLabel(d, " ", mark_x(), kFindMarkY);
        ++n;
        input[std::size_t(n - 1)] = char(key);
        changed = true;
      }
      if (!changed) continue;
      DrawLabel(d, " ", mark_x(), kFindMarkY);
      DrawLabel(d, input, kFindDigits.x, kFindDigits.y);
      if (n == kMaxDigits) break;
    }
    // Both ways out of the loop need at least one digit, so stoi gets a number: 4 then 2 gives 42,
    // 7 then Enter gives 7, and 0 becomes round 1 in ShowRound.
    m_.vars.RoundNumber = std::int16_t(std::stoi(input.substr(0, std::size_t(n))));
    s_.ShowDialog(0, dialog::kClose);
    ShowRound();  // clamps the round into 1..99
    PlaceCursor();
  }

  void StepRound(int step) {
    // Saves under the old number before the step. Run has already checked the limits, so the
    // result stays within 1..99.
    AskToSave();
    m_.vars.RoundNumber = std::int16_t(m_.vars.RoundNumber + step);
    ShowRound();
    PlaceCursor();
  }

  Machine& m_;
  Services& s_;
  BallSession& session_;
  int x_ = kHomeX, y_ = kHomeY;
  bool modified_ = false;
};
}  // namespace

void DrawBallCursor(Display& d, int x, int y, int colour) {
  DrawPiece(d, colour == kBlock ? kCursorOverBlock : kCursorOverEmpty, x, y);
}

void RunEditor(Machine& m, Services& s, BallSession& session) {
  Editor(m, s, session).Run();
}

}  // namespace keltar::ball
