#include "shell/main_menu.h"

#include <array>
#include <string_view>

#include "ball/submenu.h"
#include "cobra/submenu.h"
#include "dia/submenu.h"
#include "platform/keystroke.h"
#include "platform/program_exit.h"
#include "services/error_handling.h"
#include "shell/menu_setup.h"

namespace keltar {

namespace {
constexpr std::array<std::string_view, 6> kEntries = {"",           "KELTAR-BALL", "KELTAR-COBRA",
                                                      "KELTAR-DIA", "SET TEMPO",   "END KELTAR I"};
constexpr int kColumn = 19;
constexpr int kLast = 5;
int EntryRow(int entry) {
  return 178 + 18 * (entry - 1);
}

constexpr MenuBarLayout kMainBar = {128, 18, 16, 0, 271, 0, 14, 320, 740, kColumn};
}  // namespace

GameEntries TheGames() {
  return {ball::BallSubmenu, cobra::CobraSubmenu, dia::DiaSubmenu};
}

MainMenu::MainMenu(Machine& m, Services& s, std::string credit, GameEntries games)
    : m_(m), s_(s), credit_(std::move(credit)), games_(std::move(games)), bar_(kMainBar) {}

void MainMenu::Run() {
  // The wait loop is measured once per run, when the menu is first entered.
  m_.CalibrateSpeed();
  m_.SeedRandom();
  for (;;) {
    m_.display.BlackPalette();
    m_.FlushKeys();
    MainMenuSetup(m_, credit_);
    m_.display.StandardPalette();
    DrawBox();
    MenuEntry_ = 0;
    bar_.SaveAt(m_.display, EntryRow(1));
    MenuEntry_ = 1;
    MoveBar();
    if (failure_) {
      ReportRuntimeError(m_, failure_->first, failure_->second);
      failure_.reset();
    }
    Poll();
  }
}

void MainMenu::DrawBox() {
  Display& d = m_.display;
  d.CopyBlock(120, 140, 0, 500, 20, 192);
  for (int y = 149; y <= 291; y += 2) d.DrawLine(120, y, 279, y, 7);
  DrawFrame(d, 120, 148, 19, 18);
  DrawFrame(d, 136, 140, 15, 3);
  d.FillBox(144, 148, 255, 163, 8);
  DrawShadowedText(d, 147, 21, "MAIN-MENUE");
  for (int e = 1; e <= kLast; ++e) d.DrawText(EntryRow(e), kColumn, kEntries[std::size_t(e)], 15);
}

void MainMenu::MoveBar() {
  bar_.MoveTo(m_.display, EntryRow(MenuEntry_), kEntries[std::size_t(MenuEntry_)]);
}

void MainMenu::Poll() {
  for (;;) {
    const Keystroke k = m_.PollKey();
    IdleTwinkle(m_);
    // Only the code counts, so a typed P and H move the bar like the arrows.
    if (k.code == key::kEnter) {
      if (MenuEntry_ == kLast) End();
      if (RunEntry() == SubmenuResult::kScreenUsed) return;
    } else if (k.code == scan::kDown) {
      MenuEntry_ = MenuEntry_ == kLast ? 1 : MenuEntry_ + 1;
      MoveBar();
    } else if (k.code == scan::kUp) {
      MenuEntry_ = MenuEntry_ == 1 ? kLast : MenuEntry_ - 1;
      MoveBar();
    } else if (k.code == key::kEsc) {
      MenuEntry_ = kLast;
      MoveBar();
    }
  }
}

SubmenuResult MainMenu::RunEntry() {
  try {
    if (MenuEntry_ <= int(games_.size())) return games_[std::size_t(MenuEntry_ - 1)](m_, s_);
    tempo_.Run(m_);
    return SubmenuResult::kBoxRestored;
  } catch (const std::exception& e) {
    // The last resort for a failure no game handled. Whatever the failed step
    // left on the screen (a game board, another palette) cannot be trusted,
    // so the menu is built anew, and the report (location 100 + the entry)
    // goes at the top left of the new menu screen.
    failure_ = {RuntimeErrorNumber(e), 100 + MenuEntry_};
    return SubmenuResult::kScreenUsed;
  }
}

void MainMenu::End() {
  m_.display.CopyBlock(0, 500, 120, 140, 20, 192);
  m_.display.ClearScreen();
  m_.display.DefaultPalette();
  m_.ShowScreen();
  m_.platform().CloseDisplay();
  throw ProgramExit{0};
}

}  // namespace keltar
