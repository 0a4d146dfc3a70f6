/*
 * Lays a box of five entries over the current screen and runs a key loop until the player leaves
 * it or a started game has returned. Opening the box first copies the screen beneath it into the
 * off-screen store, and that copy goes back before another page is shown or the caller takes over.
 * A game is the exception: it builds the whole screen anew, and the result tells the caller so.
 * After a page the box is saved and drawn again with the bar on the entry just used.
 */
#include "dia/submenu.h"

#include <array>
#include <string_view>

#include "dia/dia_game.h"
#include "dia/modes.h"
#include "dia/play.h"
#include "dia/well.h"
#include "machine/machine.h"
#include "machine/menu_widgets.h"
#include "platform/keystroke.h"
#include "services/services.h"

namespace keltar::dia {

namespace {
// The box covers x 256..415, y 207..398; the screen there is kept at (160, 500).
constexpr int kBoxX = 256, kBoxY = 207, kBoxBytes = 20, kBoxLines = 192;
// CopyBlock takes x down to a multiple of 8; 160 and 256 both are one, so the box goes back
// exactly where it came from.
constexpr int kSaveX = 160, kSaveY = 500;
// Its striped, framed panel and the title box over its top edge.
constexpr int kStripeX2 = 415, kFirstStripeY = 217, kLastStripeY = 341;
constexpr int kPanelY = 215, kPanelW = 19, kPanelH = 15;
constexpr int kTitleBoxX = 272, kTitleBoxX2 = 392, kTitleBoxY2 = 240, kTitleBoxW = 15,
              kTitleBoxH = 3;
constexpr int kTextColumn = 36, kTitleColumn = 38, kTitleRow = 215;

// The values index both name tables, whose slot 0 is blank, and the bar's wrap needs kMainMenu to
// stay last.
enum Entry { kArcade = 1, kMammut, kInstruction, kHighscore, kMainMenu };
constexpr int kLast = kMainMenu;
// The entries as the box lists them and as the bar shows them.
constexpr std::array<std::string_view, 6> kListed = {
    "", "PLAY ARCADE", "PLAY MAMMUT", "INSTRUCTION", "HIGHSCORE", "MAIN MENUE"};
constexpr std::array<std::string_view, 6> kHighlighted = {
    "", "PLAY ARCADE", "PLAY MAMMUT", "INSTRUCTION", "HIGHSCORE", "MAIN-MENUE"};
// The step is two more than the font's 16 rows: entry 1 stands at row 244, entry 5 at 316.
int EntryRow(int entry) {
  return 244 + 18 * (entry - 1);
}

// The bar: 144 x 16 pixels at x 264 kept at (320, 760), filled to x 407.
constexpr MenuBarLayout kBar = {264, 18, 16, 0, 407, 0, 14, 320, 760, kTextColumn};

class Submenu {
 public:
  Submenu(Machine& m, Services& s) : m_(m), s_(s), bar_(kBar) {}

  SubmenuResult Run() {
    DrawBox();
    m_.FlushKeys();
    // Follows DrawBox because the pixels kept for the bar must be those of the finished box.
    bar_.SaveAt(m_.display, EntryRow(kArcade));
    Highlight(kArcade);
    for (;;) {
      const int code = m_.PollKey().code;
      IdleTwinkle(m_);
      if (code == scan::kDown) {
        Highlight(entry_ == kLast ? 1 : entry_ + 1);
      } else if (code == scan::kUp) {
        Highlight(entry_ == 1 ? kLast : entry_ - 1);
      } else if (code == key::kEsc) {
        RestoreScreen();
        return SubmenuResult::kBoxRestored;
      } else if (code == key::kEnter) {
        switch (entry_) {
          case kArcade:
            // The saved box is not put back, since BuildDiaScreen clears the visible screen
            // anyway.
            Play(DiaMode::kArcade);
            return SubmenuResult::kScreenUsed;
          case kMammut:
            Play(DiaMode::kMammut);
            return SubmenuResult::kScreenUsed;
          case kInstruction:
            // The box goes first: DrawBoxAgain saves the screen afresh, and a box still standing
            // there would be saved as background.
            RestoreScreen();
            s_.ShowInstructions(kInstructionPage);
            DrawBoxAgain(kInstruction);
            break;
          case kHighscore: {
            RestoreScreen();
            m_.vars.PlayMode = 0;
            int again = 0;
            s_.ShowHighscores(1, m_.vars.RoundNumber, kHighscoreGame, 1, 0, again);
            DrawBoxAgain(kHighscore);
            break;
          }
          // Reached for kMainMenu, as entry_ stays within 1..5.
          default:
            RestoreScreen();
            return SubmenuResult::kBoxRestored;
        }
      }
    }
  }

 private:
  void DrawBox() {
    Display& d = m_.display;
    d.CopyBlock(kBoxX, kBoxY, kSaveX, kSaveY, kBoxBytes, kBoxLines);
    // Paints the odd rows 217..341 only, so the old screen shows through between them.
    for (int y = kFirstStripeY; y <= kLastStripeY; y += 2) d.DrawLine(kBoxX, y, kStripeX2, y, 7);
    DrawFrame(d, kBoxX, kPanelY, kPanelW, kPanelH);
    d.FillBox(kTitleBoxX, kBoxY, kTitleBoxX2, kTitleBoxY2, 8);
    DrawFrame(d, kTitleBoxX, kBoxY, kTitleBoxW, kTitleBoxH);
    DrawShadowedText(d, kTitleRow, kTitleColumn, "KELTAR-DIA");
    for (int e = 1; e <= kLast; ++e)
      d.DrawText(EntryRow(e), kTextColumn, kListed[std::size_t(e)], 15);
  }
  void DrawBoxAgain(int entry) {
    DrawBox();
    bar_.SaveAt(m_.display, EntryRow(entry));
    Highlight(entry);
  }
  // Changes entry_ together with the bar, so that Enter acts on the entry the player sees.
  void Highlight(int entry) {
    entry_ = entry;
    bar_.MoveTo(m_.display, EntryRow(entry), kHighlighted[std::size_t(entry)]);
  }
  void RestoreScreen() { m_.display.CopyBlock(kSaveX, kSaveY, kBoxX, kBoxY, kBoxBytes, kBoxLines); }

  // The state g lasts for one game. The task is reset before SetTask draws it, and drawn after
  // BuildDiaScreen, which would otherwise wipe it.
  void Play(DiaMode mode) {
    DiaGameState g(mode);
    m_.RunState<DiaLastMode>().mode = mode;
    if (mode == DiaMode::kArcade) ResetTask(g.task);
    m_.vars.PlayMode = 1;
    BuildDiaScreen(m_, mode);
    if (mode == DiaMode::kArcade) SetTask(m_.display, g.task);
    PlayDia(m_, s_, g);
  }

  Machine& m_;
  Services& s_;
  MenuBar bar_;
  int entry_ = kArcade;
};
}  // namespace

SubmenuResult DiaSubmenu(Machine& m, Services& s) {
  return Submenu(m, s).Run();
}

}  // namespace keltar::dia
