// What the viewer needs of a terminal: an 80 x 25 text screen of coloured
// character cells, and a keyboard that delivers one key code at a time.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

namespace catalog {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// One character cell: a CP437 code, a foreground colour 0..15 and a background
// colour 0..7, both in PC text-mode order (0 black, 1 blue, 2 green, 3 cyan,
// 4 red, 5 magenta, 6 brown, 7 light grey, 8..15 their bright variants).
struct Cell {
  std::uint8_t code = ' ';
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  virtual ~Screen() = default;

  // Rows 1..25 and columns 1..80; cells outside the screen are ignored.
  virtual void Put(int row, int column, Cell cell) = 0;
  virtual Cell At(int row, int column) const = 0;
  // Every cell becomes a light grey blank on black.
  virtual void Clear() = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  // Redefines text colour 0..15 as 6-bit red, green and blue (0..63).
  virtual void DefineColour(int colour, int red, int green, int blue) = 0;
  // Brings back the standard text-mode colours.
  virtual void StandardColours() = 0;
  // Makes everything written so far visible.
  virtual void Flush() = 0;
};

using ScreenImage = std::array<Cell, kScreenRows * kScreenColumns>;

inline ScreenImage CaptureScreen(const Screen& screen) {
  ScreenImage image;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      image[(row - 1) * kScreenColumns + column - 1] = screen.At(row, column);
    }
  }
  return image;
}

inline void RestoreScreen(Screen& screen, const ScreenImage& image) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      screen.Put(row, column, image[(row - 1) * kScreenColumns + column - 1]);
    }
  }
}

// Key codes as the viewer sees them: the character code of an ordinary key,
// the scan code of an extended key (up 72, down 80, F7 65). A typed character
// whose code equals a scan code therefore acts like that key.
inline constexpr int kKeyUp = 72;
inline constexpr int kKeyDown = 80;
inline constexpr int kKeyF7 = 65;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEsc = 27;
inline constexpr int kKeyPrint = 'p';
// Keys of their own beyond the character codes, so that no typed character
// acts like them.
inline constexpr int kKeyOther = 0x100;  // any key the viewer has no use for
inline constexpr int kKeyPageUp = 0x101;
inline constexpr int kKeyPageDown = 0x102;
inline constexpr int kKeyHome = 0x103;
inline constexpr int kKeyEnd = 0x104;

class KeySource {
 public:
  // Returned when no key will ever come (input closed, or the program was
  // asked to stop).
  static constexpr int kNoMoreKeys = -1;

  virtual ~KeySource() = default;

  // Waits for the next key and takes it.
  virtual int NextKey() = 0;
  // Waits until a key is pending without taking it; false when none will come.
  virtual bool WaitForKey() = 0;
  // Waits at most `limit` for a key to be pending, without taking it. False
  // only when the time has passed without one; true also when none will come
  // (NextKey then tells).
  virtual bool KeyWithin(std::chrono::milliseconds limit) = 0;
};

}  // namespace catalog
