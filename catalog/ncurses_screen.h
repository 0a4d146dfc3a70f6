// The viewer's screen and keyboard on a real terminal, through ncursesw.
//
// The 80 x 25 cells are kept here as well, so that the viewer can read them
// back and the picture can be redrawn after a resize or a colour change. CP437
// codes are shown as the Unicode characters they stand for; where the locale's
// character set lacks one, as the terminal's own line drawing or the nearest
// ASCII character. The 16 PC colours become the terminal's nearest ones (see
// terminal_colours.h).
//
// A terminal of 24 rows will do: row 25 is blank but for a short note, which
// is then shown on the last row in place of row 24. A terminal that shrinks
// below 80 x 24 shows a one-line notice until it is big enough again.
//
// Keys are read whole: an escape sequence that ncurses does not know is read
// to its end (see escape_keys.h), and whatever is still coming from the
// keyboard when the terminal is given back is read and dropped, so that no
// byte of a key reaches the shell afterwards.
#pragma once

#include <array>
#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "escape_keys.h"
#include "screen.h"
#include "stop_request.h"

struct screen;  // ncurses' SCREEN

namespace catalog {

class NcursesScreen : public Screen, public KeySource {
 public:
  // Once a stop is requested the key source gives kNoMoreKeys.
  explicit NcursesScreen(const StopRequest& stop);
  ~NcursesScreen() override;
  NcursesScreen(const NcursesScreen&) = delete;
  NcursesScreen& operator=(const NcursesScreen&) = delete;

  // Takes over the terminal on standard input and output. False, with the
  // reason, when there is no usable terminal (unknown, unable to place the
  // cursor, smaller than 80 x 24); the terminal is then left as it was.
  bool Open(std::string* error);
  // Gives the terminal back: standard colours, the cursor as it was, the
  // previous screen contents. Safe to call more than once.
  void Close();

  // Screen
  void Put(int row, int column, Cell cell) override;
  Cell At(int row, int column) const override;
  void Clear() override;
  void SetCursorVisible(bool visible) override;
  void DefineColour(int colour, int red, int green, int blue) override;
  void StandardColours() override;
  void Flush() override;

  // KeySource
  int NextKey() override;
  bool WaitForKey() override;
  bool KeyWithin(std::chrono::milliseconds limit) override;

 private:
  enum class ColourMode {
    kNone,         // no colours: the grey background shows as reverse video
    kEight,        // 8 colours, the bright ones as bold
    kSixteen,      // 16 fixed colours
    kTwoFiftySix,  // 256 fixed colours
    kRedefinable,  // at least 16 colours whose values can be set
  };
  struct Shade {
    short colour = 0;
    bool bold = false;
  };

  using Clock = std::chrono::steady_clock;
  // Beside the key codes: no key came in the time given.
  static constexpr int kTimedOut = -2;

  bool Stopping() const { return stop_.Requested(); }
  bool LargeEnough() const;
  void ChooseColourMode();
  void ResetShades();
  void LearnKeySequences();
  short PairFor(short foreground, short background);
  int RowOnLine(int line) const;
  void Draw(int row, int column, int line);
  void DrawLine(int line);
  void DrawAll();
  void HandleResize();
  int ReadInput(std::optional<Clock::time_point> deadline);
  int ReadCode(std::optional<Clock::time_point> deadline);
  void DrainInput();

  const StopRequest& stop_;
  ::screen* screen_ = nullptr;
  bool utf8_ = true;
  bool too_small_ = false;
  bool short_ = false;            // 24 rows: row 25 takes the last row while it is not blank
  bool last_line_stale_ = false;  // row 24 or 25 changed on a short terminal
  std::array<Cell, kScreenRows * kScreenColumns> cells_{};

  ColourMode mode_ = ColourMode::kNone;
  std::array<Shade, 16> shades_{};
  std::map<std::pair<short, short>, short> pairs_;
  short next_pair_ = 1;
  // Terminal colours changed with init_color, with their values before.
  std::map<short, std::array<short, 3>> redefined_;

  bool cursor_hidden_ = false;
  int cursor_before_ = 1;
  EscapeKeys escape_keys_;
  std::deque<int> decoded_;  // keys read together with the one given last
  std::optional<int> pending_key_;
};

}  // namespace catalog
