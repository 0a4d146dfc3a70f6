#include "cobra/submenu.h"

#include <array>
#include <optional>
#include <string_view>

#include "cobra/board.h"
#include "cobra/errors.h"
#include "cobra/layout.h"
#include "cobra/play.h"
#include "machine/menu_widgets.h"
#include "services/services.h"

namespace keltar::cobra {

namespace {
// The box over the main menu: the screen x 256..415, y 189..380 is kept in
// the store at (160, 500) while it is shown.
constexpr int kBoxX = 256, kBoxY = 189, kBoxBytes = 20, kBoxLines = 192;
constexpr int kSaveX = 160, kSaveY = 500;
constexpr int kBoxRight = 415;
// Grey lines on every second row behind the entries, the tile frame, and the
// title plate in dark grey with its own frame.
constexpr int kBackdropTop = 199, kBackdropBottom = 339, kBackdropColour = 7;
constexpr int kFrameY = 198, kFrameW = 19, kFrameH = 17;
constexpr struct { int x1, y1, x2, y2; } kPlate = {271, 195, 392, 212};
constexpr int kPlateColour = 8;
constexpr int kPlateFrameX = 272, kPlateFrameW = 15, kPlateFrameH = 3;

constexpr int kEntries = 6;
constexpr int kTextColumn = 36;
constexpr int kTitleColumn = 37, kTitleRow = 197;
int EntryRow(int entry) {
  return 226 + 18 * (entry - 1);
}
// The list's texts and the bar's: the last entry has a hyphen on the bar.
constexpr std::array<std::string_view, kEntries + 1> kListTexts = {
    "", "PLAY EASY", "PLAY TRAINER", "EDITOR", "INSTRUCTION", "HIGHSCORE", "MAIN MENUE"};
constexpr std::array<std::string_view, kEntries + 1> kBarTexts = {
    "", "PLAY EASY", "PLAY TRAINER", "EDITOR", "INSTRUCTION", "HIGHSCORE", "MAIN-MENUE"};
enum Entry { kPlayEasy = 1, kPlayTrainer, kEditor, kInstruction, kHighscore, kMainMenu };

// A red bar 144 x 15 at x 264..407 over the entry row; the 18 x 16 bytes
// under it are kept at (320, 760).
constexpr MenuBarLayout kBar = {264, 18, 16, 0, 407, 0, 14, 320, 760, kTextColumn};
// Where the bar's first save is taken, so that the first move has something
// to put back.
constexpr int kFirstSaveRow = 216;

constexpr int kEasyMode = 1, kTrainerMode = 3, kNoMode = 0;
constexpr int kCobraPage = 2, kCobraGame = 2;
constexpr int kPicture = 1;
constexpr int kCancelled = 7;

class Submenu {
 public:
  Submenu(Machine& m, Services& s) : m_(m), s_(s), bar_(kBar) {}

  SubmenuResult Run() {
    DrawBox();
    m_.FlushKeys();
    bar_.SaveAt(m_.display, kFirstSaveRow);
    selection_ = kPlayEasy;
    MoveBar();
    for (;;) {
      const int code = m_.PollKey().code;
      IdleTwinkle(m_);
      if (code == scan::kDown) {
        selection_ = selection_ == kEntries ? 1 : selection_ + 1;
        MoveBar();
      } else if (code == scan::kUp) {
        selection_ = selection_ == 1 ? kEntries : selection_ - 1;
        MoveBar();
      } else if (code == key::kEsc) {
        RestoreBackground();
        return SubmenuResult::kBoxRestored;
      } else if (code == key::kEnter) {
        std::optional<SubmenuResult> result;
        Guarded(m_, where::kSubmenu + selection_, [&] { result = Choose(); });
        if (result) return *result;
      }
    }
  }

 private:
  void DrawBox() {
    Display& d = m_.display;
    d.CopyBlock(kBoxX, kBoxY, kSaveX, kSaveY, kBoxBytes, kBoxLines);
    for (int y = kBackdropTop; y <= kBackdropBottom; y += 2)
      d.FillBox(kBoxX, y, kBoxRight, y, kBackdropColour);
    DrawFrame(d, kBoxX, kFrameY, kFrameW, kFrameH);
    d.FillBox(kPlate.x1, kPlate.y1, kPlate.x2, kPlate.y2, kPlateColour);
    DrawFrame(d, kPlateFrameX, kBoxY, kPlateFrameW, kPlateFrameH);
    DrawShadowedText(d, kTitleRow, kTitleColumn, "KELTAR-COBRA");
    for (int e = 1; e <= kEntries; ++e)
      d.DrawText(EntryRow(e), kTextColumn, kListTexts[std::size_t(e)], 15);
  }
  void RestoreBackground() {
    m_.display.CopyBlock(kSaveX, kSaveY, kBoxX, kBoxY, kBoxBytes, kBoxLines);
  }
  void MoveBar() {
    bar_.MoveTo(m_.display, EntryRow(selection_), kBarTexts[std::size_t(selection_)]);
  }
  // After a page over the box: the box drawn anew, the same entry lit.
  void RedrawBox() {
    DrawBox();
    bar_ = MenuBar(kBar);
    bar_.SaveAt(m_.display, EntryRow(selection_));
    MoveBar();
  }

  // Enter on the selection; a result when the submenu returns.
  std::optional<SubmenuResult> Choose() {
    switch (selection_) {
      case kPlayEasy:
      case kPlayTrainer: {
        m_.vars.PlayMode = std::int16_t(selection_ == kPlayEasy ? kEasyMode : kTrainerMode);
        int choice = selection_;
        s_.ChooseRound(choice);
        if (choice == kCancelled) return std::nullopt;
        Prepare();
        int round = m_.vars.RoundNumber;
        PlayCobra(m_, s_, round, false);
        m_.vars.RoundNumber = std::int16_t(round);
        return SubmenuResult::kScreenUsed;
      }
      case kEditor: {
        m_.vars.PlayMode = kEasyMode;
        Prepare();
        int round = kFirstRound;
        CobraBoard(m_, s_, BoardMode::kWithEditor, round);
        return SubmenuResult::kScreenUsed;
      }
      case kInstruction:
        RestoreBackground();
        m_.vars.PlayMode = kNoMode;
        s_.ShowInstructions(kCobraPage);
        RedrawBox();
        return std::nullopt;
      case kHighscore: {
        RestoreBackground();
        m_.vars.PlayMode = kNoMode;
        int again = 0;
        s_.ShowHighscores(1, m_.vars.RoundNumber, kCobraGame, kEasyMode, 0, again);
        RedrawBox();
        return std::nullopt;
      }
      default:
        RestoreBackground();
        return SubmenuResult::kBoxRestored;
    }
  }

  // The Cobra pieces into the store behind a black palette, the screen
  // cleared, the level file opened on channel 1.
  void Prepare() {
    m_.display.BlackPalette();
    m_.files.OpenDataFile(kPicture, m_.display);
    StoreCobraPieces(m_.display);
    m_.display.ClearScreen();
    m_.files.OpenDataFile(kLevelFile, m_.display);
  }

  Machine& m_;
  Services& s_;
  MenuBar bar_;
  int selection_ = 0;
};
}  // namespace

SubmenuResult CobraSubmenu(Machine& m, Services& s) {
  return Submenu(m, s).Run();
}

}  // namespace keltar::cobra
