// The viewer's screen and keyboard on a real terminal, through ncursesw.
//
// The 80 x 25 cells are kept here as well, so that the viewer can read them
// back and the picture can be redrawn after a resize or a colour change. CP437
// codes are shown as the Unicode characters they stand for, the 16 PC colours
// as the terminal's nearest ones (see terminal_colours.h). A terminal that
// shrinks below 80 x 25 shows a one-line notice until it is big enough again.
#pragma once

#include <array>
#include <csignal>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "screen.h"

struct screen;  // ncurses' SCREEN

namespace catalog {

class NcursesScreen : public Screen, public KeySource {
 public:
  // stop_signal is set by the program's signal handlers; once it is non-zero
  // the key source gives kNoMoreKeys.
  explicit NcursesScreen(const volatile std::sig_atomic_t* stop_signal);
  ~NcursesScreen() override;
  NcursesScreen(const NcursesScreen&) = delete;
  NcursesScreen& operator=(const NcursesScreen&) = delete;

  // Takes over the terminal on standard input and output. False, with the
  // reason, when there is no usable terminal or it is smaller than 80 x 25;
  // the terminal is then left as it was.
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

  bool Stopping() const { return stop_signal_ != nullptr && *stop_signal_ != 0; }
  bool LargeEnough() const;
  void ChooseColourMode();
  void ResetShades();
  short PairFor(short foreground, short background);
  void Draw(int row, int column);
  void DrawAll();
  void HandleResize();
  int ReadCode();

  const volatile std::sig_atomic_t* stop_signal_;
  ::screen* screen_ = nullptr;
  bool utf8_ = true;
  bool too_small_ = false;
  std::array<Cell, kScreenRows * kScreenColumns> cells_{};

  ColourMode mode_ = ColourMode::kNone;
  std::array<Shade, 16> shades_{};
  std::map<std::pair<short, short>, short> pairs_;
  short next_pair_ = 1;
  // Terminal colours changed with init_color, with their values before.
  std::map<short, std::array<short, 3>> redefined_;

  bool cursor_hidden_ = false;
  int cursor_before_ = 1;
  std::optional<int> pending_key_;
};

}  // namespace catalog
