#include "ball/submenu.h"

#include <array>
#include <string_view>

#include "ball/board.h"
#include "ball/play.h"
#include "display/large_letters.h"
#include "machine/machine.h"
#include "machine/menu_widgets.h"
#include "platform/keystroke.h"
#include "services/services.h"

namespace keltar::ball {

namespace {
constexpr std::array<std::string_view, 8> kEntries = {
    "",       "PLAY EASY",   "PLAY SUPER", "PLAY TRAINER",
    "EDITOR", "INSTRUCTION", "HIGHSCORE",  "MAIN-MENUE"};
constexpr int kEasy = 1, kSuper = 2, kTrainer = 3, kEditor = 4, kInstruction = 5, kHighscore = 6,
              kBack = 7;
constexpr int kLast = kBack;
constexpr int kTextColumn = 36;
constexpr int EntryRow(int entry) {
  return 208 + 18 * (entry - 1);
}

// The screen under the box, x 256..415, y 171..362, is kept at (160, 500).
constexpr int kBoxX = 256, kBoxY = 171, kBoxBytes = 20, kBoxLines = 192;
constexpr int kSaveX = 160, kSaveY = 500;
// The bar: the 144 x 16 pixels under it are kept at (320, 760).
constexpr MenuBarLayout kBar = {264, 18, 16, 0, 407, 0, 14, 320, 760, kTextColumn};

constexpr int kBallPage = 1, kBallGame = 1;
constexpr int kRoundCancelled = 7;

// Store copies of the game screen (from, to, size in pixels); the letter
// sheet goes in with StoreLetterSheet.
struct StoreCopy {
  int sx, sy, tx, ty, width, height;
};
constexpr std::array<StoreCopy, 3> kStoreCopies = {{
    {8, 0, 8, 500, 320, 148},      // empty cells, block, cursor, balls, heads
    {320, 0, 0, 650, 320, 48},     // explosion frames and the board frame pieces
    {320, 24, 320, 780, 320, 24},  // the frame tiles of DrawFrame
}};

class Submenu {
 public:
  Submenu(Machine& m, Services& s, BallSession& session)
      : m_(m), s_(s), session_(session), bar_(kBar) {}

  SubmenuResult Run() {
    DrawBox();
    m_.FlushKeys();
    PlaceBar(kEasy);
    for (;;) {
      const int key = m_.PollKey().code;
      IdleTwinkle(m_);
      if (key == scan::kDown) {
        MoveBar(selection_ == kLast ? 1 : selection_ + 1);
      } else if (key == scan::kUp) {
        MoveBar(selection_ == 1 ? kLast : selection_ - 1);
      } else if (key == key::kEsc) {
        RestoreBackground();
        return SubmenuResult::kBoxRestored;
      } else if (key == key::kEnter) {
        if (auto result = Choose()) return *result;
      }
    }
  }

 private:
  void DrawBox() {
    Display& d = m_.display;
    d.CopyBlock(kBoxX, kBoxY, kSaveX, kSaveY, kBoxBytes, kBoxLines);
    for (int y = 181; y <= 339; y += 2) d.DrawLine(256, y, 415, y, 7);
    DrawFrame(d, 256, 179, 19, 20);
    d.FillBox(272, 171, 391, 194, 8);
    DrawFrame(d, 272, 171, 15, 3);
    DrawShadowedText(d, 179, 37, "KELTAR-BALL");
    for (int e = 1; e <= kLast; ++e)
      d.DrawText(EntryRow(e), kTextColumn, kEntries[std::size_t(e)], 15);
  }
  void RestoreBackground() {
    m_.display.CopyBlock(kSaveX, kSaveY, kBoxX, kBoxY, kBoxBytes, kBoxLines);
  }
  // The bar as the box is first drawn: the area under entry 1 is kept, then
  // the bar goes to the entry.
  void PlaceBar(int entry) {
    bar_.SaveAt(m_.display, EntryRow(1));
    MoveBar(entry);
  }
  void MoveBar(int entry) {
    selection_ = entry;
    bar_.MoveTo(m_.display, EntryRow(entry), kEntries[std::size_t(entry)]);
  }

  // What Enter does on the selected entry; nothing when the submenu goes on.
  std::optional<SubmenuResult> Choose() {
    const int entry = selection_;
    switch (entry) {
      case kEasy:
      case kSuper:
      case kTrainer: {
        m_.vars.PlayMode = std::int16_t(entry);
        int choice = entry;
        s_.ChooseRound(choice);
        if (choice == kRoundCancelled) return std::nullopt;
        PrepareBallScreen(m_);
        PlayBall(m_, s_, session_, false);
        return SubmenuResult::kScreenUsed;
      }
      case kEditor:
        m_.vars.PlayMode = std::int16_t(Mode::kEasy);
        PrepareBallScreen(m_);
        BallBoard(m_, s_, session_, kBoardEditor);
        return SubmenuResult::kScreenUsed;
      case kInstruction:
        RestoreBackground();
        s_.ShowInstructions(kBallPage);
        DrawBox();
        PlaceBar(kInstruction);
        return std::nullopt;
      case kHighscore: {
        RestoreBackground();
        m_.vars.PlayMode = 0;
        int again = 0;
        s_.ShowHighscores(1, m_.vars.RoundNumber, kBallGame, 1, 0, again);
        DrawBox();
        PlaceBar(kHighscore);
        return std::nullopt;
      }
      default:
        RestoreBackground();
        return SubmenuResult::kBoxRestored;
    }
  }

  Machine& m_;
  Services& s_;
  BallSession& session_;
  MenuBar bar_;
  int selection_ = 0;
};
}  // namespace

void PrepareBallScreen(Machine& m) {
  Display& d = m.display;
  d.BlackPalette();
  m.files.OpenDataFile(1, d);
  for (const StoreCopy& c : kStoreCopies)
    d.CopyBlock(c.sx, c.sy, c.tx, c.ty, c.width / 8, c.height);
  StoreLetterSheet(d);
  d.ClearScreen();
  m.files.OpenDataFile(3, d);
}

SubmenuResult RunBallSubmenu(Machine& m, Services& s, BallSession& session) {
  return Submenu(m, s, session).Run();
}

SubmenuResult BallSubmenu(Machine& m, Services& s) {
  // The side preference and the click counters last for the program run:
  // the machine keeps them, and the game hands them down to what it calls.
  return RunBallSubmenu(m, s, m.RunState<BallSession>());
}

}  // namespace keltar::ball
