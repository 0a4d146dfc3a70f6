#include "ncurses_screen.h"

#include <langinfo.h>
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "cp437.h"
#include "terminal_colours.h"

namespace catalog {

namespace {

// Short enough for the smallest terminals people use.
constexpr char kTooSmallNotice[] = "keltar-catalog: please make the terminal at least 80 x 24";
constexpr int kLeastRows = kScreenRows - 1;  // row 25 is blank

constexpr int kEsc = 0x1B;

int Translate(int key) {
  switch (key) {
    case KEY_UP:
      return kKeyUp;
    case KEY_DOWN:
      return kKeyDown;
    case KEY_F(7):
      return kKeyF7;
    case KEY_PPAGE:
      return kKeyPageUp;
    case KEY_NPAGE:
      return kKeyPageDown;
    case KEY_HOME:
    case KEY_A1:  // the keypad's 7
      return kKeyHome;
    case KEY_END:
    case KEY_C1:  // the keypad's 1
      return kKeyEnd;
    case KEY_ENTER:
    case '\r':
    case '\n':
      return kKeyEnter;
    default:
      return key >= 0 && key <= 0xFF ? key : kKeyOther;
  }
}

// Whether the terminal description has a string capability.
bool HasString(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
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

NcursesScreen::NcursesScreen(const StopRequest& stop) : stop_(stop) {}

NcursesScreen::~NcursesScreen() {
  Close();
}

bool NcursesScreen::Open(std::string* error) {
  if (screen_ != nullptr) return true;

  // Look the terminal up before taking it over, so that a refusal leaves it
  // untouched.
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    *error = "TERM is not set; it names the type of terminal to draw on";
    return false;
  }
  int found = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &found) != OK) {
    *error = found < 0 ? "cannot find the terminal descriptions (terminfo)"
                       : "the terminal type \"" + std::string(term) + "\" is not known here";
    return false;
  }
  const bool addressable = HasString("cup");
  del_curterm(cur_term);
  if (!addressable) {
    *error = "the terminal type \"" + std::string(term) +
             "\" cannot place the cursor; run keltar-catalog in a full-screen terminal";
    return false;
  }

  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    *error = "cannot use the terminal type \"" + std::string(term) + "\"";
    return false;
  }
  set_term(screen_);
  if (!LargeEnough()) {
    *error = "needs a terminal of at least 80 x 24 characters; this one has " +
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
  // ncurses waits only briefly for the rest of a sequence it knows; what it
  // does not take, EscapeKeys waits for a little longer. A lone Esc thus
  // acts after about an eighth of a second instead of ncurses' default second.
  set_escdelay(25);
  LearnKeySequences();
  short_ = LINES < kScreenRows;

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
  DrainInput();
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  std::fflush(stdout);
}

bool NcursesScreen::LargeEnough() const {
  return LINES >= kLeastRows && COLS >= kScreenColumns;
}

// The terminal description's own strings for the viewer's keys, besides the
// common forms EscapeKeys knows anyway.
void NcursesScreen::LearnKeySequences() {
  struct Capability {
    const char* name;
    int code;
  };
  const Capability keys[] = {{"kcuu1", kKeyUp},   {"kcud1", kKeyDown},   {"kf7", kKeyF7},
                             {"kpp", kKeyPageUp}, {"knp", kKeyPageDown}, {"khome", kKeyHome},
                             {"kend", kKeyEnd}};
  for (const Capability& key : keys) {
    if (HasString(key.name)) escape_keys_.Add(tigetstr(key.name), key.code);
  }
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

// Which row the terminal's line shows (both from 1): its own, but on a
// short terminal the last line shows row 25 while that is not blank.
int NcursesScreen::RowOnLine(int line) const {
  if (!short_ || line != kLeastRows) return line;
  for (int column = 1; column <= kScreenColumns; ++column) {
    const Cell& cell = cells_[(kScreenRows - 1) * kScreenColumns + column - 1];
    if (cell.code != ' ' || cell.background != 0) return kScreenRows;
  }
  return line;
}

void NcursesScreen::Draw(int row, int column, int line) {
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
      text[0] = static_cast<wchar_t>(AsciiFromCp437(cell.code));
      setcchar(&shown, text, attributes, pair, nullptr);
    }
  } else {
    setcchar(&shown, text, attributes, pair, nullptr);
  }
  mvadd_wch(line - 1, column - 1, &shown);
}

void NcursesScreen::DrawLine(int line) {
  const int row = RowOnLine(line);
  for (int column = 1; column <= kScreenColumns; ++column) Draw(row, column, line);
}

void NcursesScreen::DrawAll() {
  if (too_small_) return;
  for (int line = 1; line <= std::min(LINES, kScreenRows); ++line) DrawLine(line);
  last_line_stale_ = false;
}

void NcursesScreen::Put(int row, int column, Cell cell) {
  if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) return;
  cells_[(row - 1) * kScreenColumns + column - 1] = cell;
  if (screen_ == nullptr || too_small_) return;
  if (short_ && row >= kLeastRows) {
    last_line_stale_ = true;  // drawn at the flush, when row 25 is complete
  } else {
    Draw(row, column, row);
  }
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
  if (screen_ == nullptr) return;
  if (last_line_stale_ && !too_small_) DrawLine(kLeastRows);
  last_line_stale_ = false;
  refresh();
}

void NcursesScreen::HandleResize() {
  short_ = LINES < kScreenRows;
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

// The next byte, or key that ncurses has decoded, by the deadline: kTimedOut
// when it has passed, kNoMoreKeys when the input has ended or a stop is
// requested. Size changes are dealt with on the way.
int NcursesScreen::ReadInput(std::optional<Clock::time_point> deadline) {
  bool readable = false;
  for (;;) {
    if (screen_ == nullptr || Stopping()) return kNoMoreKeys;
    wtimeout(stdscr, 0);
    const int key = wgetch(stdscr);
    if (key == KEY_RESIZE) {
      HandleResize();
      continue;
    }
    if (key != ERR) return key;
    if (readable) return kNoMoreKeys;  // readable, yet nothing to read: the input has ended

    // Waits for the keyboard and the stop request together, so that a stop
    // cannot slip in between the test above and the wait.
    int timeout = -1;
    if (deadline) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
      if (left.count() <= 0) return kTimedOut;
      timeout = static_cast<int>(left.count());
    }
    pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {stop_.WakeFd(), POLLIN, 0}};
    const int ready = poll(waits, 2, timeout);
    if (ready == 0) return kTimedOut;
    if (ready < 0) {
      if (errno == EINTR) continue;  // a size change, or a stop
      return kNoMoreKeys;
    }
    readable = waits[0].revents != 0;
  }
}

int NcursesScreen::ReadCode(std::optional<Clock::time_point> deadline) {
  if (!decoded_.empty()) {
    const int code = decoded_.front();
    decoded_.pop_front();
    return code;
  }
  for (;;) {
    const int key = ReadInput(deadline);
    if (key == kTimedOut || key == kNoMoreKeys) return key;
    std::vector<int> codes;
    if (key == kEsc) {
      codes = escape_keys_.AfterEsc([this](std::chrono::milliseconds limit) {
        const int input = ReadInput(Clock::now() + limit);
        if (input == kTimedOut) return EscapeKeys::kTimedOut;
        if (input == kNoMoreKeys) return EscapeKeys::kEnded;
        return input <= 0xFF ? input : EscapeKeys::kDecoded + Translate(input);
      });
    } else {
      codes = {Translate(key)};
    }
    // Nothing to see what a key would do on a terminal that is too small.
    if (too_small_) std::erase_if(codes, [](int code) { return code != kKeyEsc; });
    if (codes.empty()) continue;
    decoded_.insert(decoded_.end(), codes.begin() + 1, codes.end());
    return codes.front();
  }
}

// Takes what is still coming from the keyboard (the rest of a key on a slow
// line, keys typed while the program ends) until it has been quiet for a
// moment, and drops it with anything the terminal still holds.
void NcursesScreen::DrainInput() {
  constexpr int kQuiet = 60;  // milliseconds
  const auto until = Clock::now() + std::chrono::milliseconds(500);
  char buffer[256];
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
    if (left.count() <= 0) break;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, std::min<int>(kQuiet, static_cast<int>(left.count()))) <= 0) break;
    if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) break;
  }
  tcflush(STDIN_FILENO, TCIFLUSH);
}

int NcursesScreen::NextKey() {
  if (pending_key_) {
    const int key = *pending_key_;
    pending_key_.reset();
    return key;
  }
  return ReadCode(std::nullopt);
}

bool NcursesScreen::WaitForKey() {
  if (!pending_key_) pending_key_ = ReadCode(std::nullopt);
  return *pending_key_ != kNoMoreKeys;
}

bool NcursesScreen::KeyWithin(std::chrono::milliseconds limit) {
  if (pending_key_) return true;
  const int code = ReadCode(Clock::now() + limit);
  if (code == kTimedOut) return false;
  pending_key_ = code;
  return true;
}

}  // namespace catalog
