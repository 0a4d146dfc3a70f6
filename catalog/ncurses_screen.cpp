#include "ncurses_screen.h"

#include <langinfo.h>
#include <ncursesw/curses.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "cp437.h"
#include "terminal_colours.h"

namespace catalog {

namespace {

// Short enough for the smallest terminals people use.
constexpr char kTooSmallNotice[] = "catalog: please make the terminal at least 80 x 25";

// Keys the viewer has no use for; any code outside its table will do.
constexpr int kOtherKey = 0x100;

int Translate(int key) {
  switch (key) {
    case KEY_UP:
      return kKeyUp;
    case KEY_DOWN:
      return kKeyDown;
    case KEY_F(7):
      return kKeyF7;
    case KEY_ENTER:
    case '\r':
    case '\n':
      return kKeyEnter;
    default:
      return key >= 0 && key <= 0xFF ? key : kOtherKey;
  }
}

// Line and block characters for terminals whose character set has no
// Unicode: the terminal's own line-drawing set, or a placeholder.
const cchar_t* Substitute(char32_t c) {
  switch (c) {
    case U'─':
    case U'═':
      return WACS_HLINE;
    case U'│':
    case U'║':
      return WACS_VLINE;
    case U'┌':
    case U'╔':
      return WACS_ULCORNER;
    case U'┐':
    case U'╗':
      return WACS_URCORNER;
    case U'└':
    case U'╚':
      return WACS_LLCORNER;
    case U'┘':
    case U'╝':
      return WACS_LRCORNER;
    case U'├':
    case U'╠':
      return WACS_LTEE;
    case U'┤':
    case U'╣':
      return WACS_RTEE;
    case U'┬':
    case U'╦':
      return WACS_TTEE;
    case U'┴':
    case U'╩':
      return WACS_BTEE;
    case U'┼':
    case U'╬':
      return WACS_PLUS;
    case U'█':
    case U'▀':
    case U'▄':
    case U'▌':
    case U'▐':
      return WACS_BLOCK;
    case U'░':
    case U'▒':
    case U'▓':
      return WACS_CKBOARD;
    default:
      return nullptr;
  }
}

bool Representable(wchar_t c) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, c, &state) != static_cast<std::size_t>(-1);
}

}  // namespace

NcursesScreen::NcursesScreen(const volatile std::sig_atomic_t* stop_signal)
    : stop_signal_(stop_signal) {}

NcursesScreen::~NcursesScreen() {
  Close();
}

bool NcursesScreen::Open(std::string* error) {
  if (screen_ != nullptr) return true;
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    *error = "cannot use this terminal (is TERM set?)";
    return false;
  }
  set_term(screen_);
  if (!LargeEnough()) {
    *error = "needs a terminal of at least 80 x 25 characters; this one has " +
             std::to_string(COLS) + " x " + std::to_string(LINES);
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    return false;
  }
  const char* codeset = nl_langinfo(CODESET);
  utf8_ = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;

  cbreak();  // Ctrl+C still interrupts, and is handled like SIGTERM
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(25);  // Esc acts at once instead of after ncurses' default second

  ChooseColourMode();
  if (mode_ != ColourMode::kNone) {
    // Beyond the 80 x 25 cells the terminal is black like the rest.
    bkgdset(static_cast<chtype>(' ') | COLOR_PAIR(PairFor(shades_[7].colour, shades_[0].colour)));
  }
  erase();
  DrawAll();
  return true;
}

void NcursesScreen::Close() {
  if (screen_ == nullptr) return;
  if (!redefined_.empty()) StandardColours();
  if (cursor_hidden_) SetCursorVisible(true);
  refresh();
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  std::fflush(stdout);
}

bool NcursesScreen::LargeEnough() const {
  return LINES >= kScreenRows && COLS >= kScreenColumns;
}

void NcursesScreen::ChooseColourMode() {
  mode_ = ColourMode::kNone;
  if (has_colors() && start_color() == OK) {
    if (COLORS >= 16 && can_change_color()) {
      mode_ = ColourMode::kRedefinable;
    } else if (COLORS >= 256) {
      mode_ = ColourMode::kTwoFiftySix;
    } else if (COLORS >= 16) {
      mode_ = ColourMode::kSixteen;
    } else if (COLORS >= 8) {
      mode_ = ColourMode::kEight;
    }
  }
  ResetShades();
}

void NcursesScreen::ResetShades() {
  for (int c = 0; c < 16; ++c) {
    if (mode_ == ColourMode::kEight) {
      shades_[c] = {static_cast<short>(TerminalFromPc(c & 7)), c >= 8};
    } else {
      shades_[c] = {static_cast<short>(TerminalFromPc(c)), false};
    }
  }
}

short NcursesScreen::PairFor(short foreground, short background) {
  const auto key = std::make_pair(foreground, background);
  if (const auto found = pairs_.find(key); found != pairs_.end()) return found->second;
  if (next_pair_ >= COLOR_PAIRS || init_pair(next_pair_, foreground, background) != OK) return 0;
  pairs_.emplace(key, next_pair_);
  return next_pair_++;
}

void NcursesScreen::Draw(int row, int column) {
  const Cell& cell = cells_[(row - 1) * kScreenColumns + column - 1];
  attr_t attributes = A_NORMAL;
  short pair = 0;
  if (mode_ == ColourMode::kNone) {
    if (cell.background != 0) attributes |= A_REVERSE;
  } else {
    const Shade foreground = shades_[cell.foreground & 15];
    const Shade background = shades_[cell.background & 7];
    pair = PairFor(foreground.colour, background.colour);
    if (foreground.bold) attributes |= A_BOLD;
  }

  const char32_t unicode = UnicodeFromCp437(cell.code);
  wchar_t text[2] = {static_cast<wchar_t>(unicode), L'\0'};
  cchar_t shown;
  if (!utf8_ && unicode >= 0x80 && !Representable(text[0])) {
    if (const cchar_t* substitute = Substitute(unicode)) {
      wchar_t wide[CCHARW_MAX + 1];
      attr_t substitute_attributes;
      short substitute_pair;
      getcchar(substitute, wide, &substitute_attributes, &substitute_pair, nullptr);
      setcchar(&shown, wide, attributes | (substitute_attributes & A_ALTCHARSET), pair, nullptr);
    } else {
      text[0] = L'?';
      setcchar(&shown, text, attributes, pair, nullptr);
    }
  } else {
    setcchar(&shown, text, attributes, pair, nullptr);
  }
  mvadd_wch(row - 1, column - 1, &shown);
}

void NcursesScreen::DrawAll() {
  if (too_small_) return;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) Draw(row, column);
  }
}

void NcursesScreen::Put(int row, int column, Cell cell) {
  if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) return;
  cells_[(row - 1) * kScreenColumns + column - 1] = cell;
  if (screen_ != nullptr && !too_small_) Draw(row, column);
}

Cell NcursesScreen::At(int row, int column) const {
  if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) return Cell{};
  return cells_[(row - 1) * kScreenColumns + column - 1];
}

void NcursesScreen::Clear() {
  cells_.fill(Cell{});
  if (screen_ == nullptr || too_small_) return;
  erase();
  DrawAll();
}

void NcursesScreen::SetCursorVisible(bool visible) {
  if (screen_ == nullptr) return;
  if (!visible) {
    const int before = curs_set(0);
    if (!cursor_hidden_) {
      cursor_before_ = before == ERR || before == 0 ? 1 : before;
      cursor_hidden_ = true;
    }
  } else if (cursor_hidden_) {
    curs_set(cursor_before_);
    cursor_hidden_ = false;
  }
}

void NcursesScreen::DefineColour(int colour, int red, int green, int blue) {
  if (screen_ == nullptr || colour < 0 || colour > 15) return;
  const Rgb rgb{WidenSixBits(red), WidenSixBits(green), WidenSixBits(blue)};
  switch (mode_) {
    case ColourMode::kNone:
      return;
    case ColourMode::kRedefinable: {
      const short slot = static_cast<short>(TerminalFromPc(colour));
      if (!redefined_.contains(slot)) {
        std::array<short, 3> before{};
        color_content(slot, &before[0], &before[1], &before[2]);
        redefined_.emplace(slot, before);
      }
      init_color(slot, static_cast<short>(SixBitsToPermille(red)),
                 static_cast<short>(SixBitsToPermille(green)),
                 static_cast<short>(SixBitsToPermille(blue)));
      return;  // the terminal changes the colour on screen by itself
    }
    case ColourMode::kTwoFiftySix:
      shades_[colour] = {static_cast<short>(Nearest256Colour(rgb)), false};
      break;
    case ColourMode::kSixteen:
      shades_[colour] = {static_cast<short>(TerminalFromPc(NearestPcColour(rgb))), false};
      break;
    case ColourMode::kEight: {
      const int nearest = NearestPcColour(rgb);
      shades_[colour] = {static_cast<short>(TerminalFromPc(nearest & 7)), nearest >= 8};
      break;
    }
  }
  DrawAll();
}

void NcursesScreen::StandardColours() {
  if (screen_ == nullptr) return;
  if (mode_ == ColourMode::kRedefinable) {
    if (redefined_.empty()) return;
    // The terminal's own reset brings back its real colours; without one, put
    // back what ncurses reported before the change.
    char* reset = tigetstr("oc");
    if (reset != nullptr && reset != reinterpret_cast<char*>(-1)) {
      putp(reset);
    } else {
      for (const auto& [slot, rgb] : redefined_) init_color(slot, rgb[0], rgb[1], rgb[2]);
    }
    redefined_.clear();
    return;
  }
  ResetShades();
  DrawAll();
}

void NcursesScreen::Flush() {
  if (screen_ != nullptr) refresh();
}

void NcursesScreen::HandleResize() {
  if (!LargeEnough()) {
    too_small_ = true;
    erase();
    attrset(A_NORMAL);
    mvaddnstr(0, 0, kTooSmallNotice, COLS);
    refresh();
    return;
  }
  too_small_ = false;
  erase();
  DrawAll();
  clearok(curscr, TRUE);
  refresh();
}

int NcursesScreen::ReadCode() {
  if (screen_ == nullptr) return kNoMoreKeys;
  int interruptions = 0;
  for (;;) {
    if (Stopping()) return kNoMoreKeys;
    errno = 0;
    const int key = wgetch(stdscr);
    if (key == ERR) {
      // A handled signal interrupts the wait; anything else means the input is gone.
      if (Stopping()) return kNoMoreKeys;
      if (errno == EINTR && ++interruptions < 100) continue;
      return kNoMoreKeys;
    }
    if (key == KEY_RESIZE) {
      HandleResize();
      continue;
    }
    const int code = Translate(key);
    if (too_small_ && code != kKeyEsc) continue;  // nothing to see what the key would do
    return code;
  }
}

int NcursesScreen::NextKey() {
  if (pending_key_) {
    const int key = *pending_key_;
    pending_key_.reset();
    return key;
  }
  return ReadCode();
}

bool NcursesScreen::WaitForKey() {
  if (!pending_key_) {
    const int key = ReadCode();
    if (key == kNoMoreKeys) return false;
    pending_key_ = key;
  }
  return true;
}

}  // namespace catalog
