#pragma once
// The narrow interface through which the game reaches the machine. Two back
// ends implement it: the SDL2 window with the terminal (sdl_platform.h) and the
// headless one with a virtual clock for tests and the scripted runner
// (headless_platform.h).
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/keystroke.h"

namespace keltar {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;  // visible rows
inline constexpr int kMemoryHeight = 819;  // visible rows plus the off-screen store

// One palette entry: red, green and blue of 0..63 each.
struct Rgb6 {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb6&, const Rgb6&) = default;
};
using Palette = std::array<Rgb6, 16>;

// A 6-bit colour channel widened to 8 bits: 63 is 255 and 42 is 170.
constexpr std::uint8_t Widen6To8(int v) {
  return std::uint8_t(((v & 63) * 255 + 31) / 63);
}

// The columns left..right of one row; empty when left > right.
struct RowSpan {
  std::int16_t left = kScreenWidth, right = -1;
  bool empty() const { return left > right; }
  void Add(int l, int r) {
    if (l < left) left = std::int16_t(l);
    if (r > right) right = std::int16_t(r);
  }
};

// What a back end needs to show the screen: the visible rows of display
// memory (one colour index per pixel, rows 0..479, 640 bytes apart), the
// palette through which they are seen, and what may look different from the
// frame shown before: for each visible row the columns whose pixels or
// colours changed since then (null: the whole frame may have changed).
struct FrameView {
  const std::uint8_t* pixels = nullptr;
  const Palette* palette = nullptr;
  const RowSpan* changed = nullptr;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Switches into the 640 x 480 x 16 picture mode; false when that is not
  // possible (no display, no window).
  virtual bool OpenDisplay() = 0;
  // Leaves the picture mode (the window goes away); text output follows.
  virtual void CloseDisplay() = 0;
  // Shows the frame. The caller decides when (it tracks changes); the back end
  // may skip a call that comes sooner than one display refresh after the last
  // shown frame and reports whether it showed it.
  virtual bool Present(const FrameView& frame) = 0;
  // Seconds until the back end accepts the next Present (0 = now).
  virtual double PresentWaitSeconds() const = 0;

  // Seconds on a monotonic clock (pacing).
  virtual double Now() const = 0;
  // Local wall clock in seconds since midnight.
  virtual double TimeOfDay() const = 0;
  // Sleeps until Now() >= t, keeping the window responsive. May throw
  // ProgramExit when the window is closed meanwhile.
  virtual void SleepUntil(double t) = 0;
  // Sleeps until t or until a keystroke is pending, whichever comes first
  // (at once when one is pending already), for loops that only wait for a
  // key. Window events are handled meanwhile without ending the sleep. May
  // throw ProgramExit when the window is closed meanwhile.
  virtual void IdleUntil(double t) = 0;

  // Looks at the keyboard once, without waiting. May throw ProgramExit when
  // the window has been closed.
  virtual std::optional<Keystroke> PollKeystroke() = 0;

  // Starts a square-wave tone of hz for the given seconds and returns at once.
  // The caller makes sure a tone starts only after the previous one ended ...
  virtual void StartTone(double hz, double seconds) = 0;
  // ... unless the back end queues tones: then a tone started while the one
  // before still plays follows it straight after its end. A tone of 0 Hz is
  // a pause of its length (so a tone can be handed over ahead of its time).
  virtual bool QueuesTones() const { return false; }

  // Text-mode output after the picture mode has been left: clear the text
  // screen, and write a code page 437 text at row 1..25, column 1..80.
  virtual void ClearTextScreen() = 0;
  virtual void WriteText(int row, int column, std::string_view cp437) = 0;
};

}  // namespace keltar
