#pragma once
// A keystroke as the keyboard poll reports it: the character code of an
// ordinary key with count 1, or the scan code of an extended key with count 2.
#include <cstdint>

namespace keltar {

struct Keystroke {
  int code = 0;   // 0 when no key is pending
  int count = 0;  // 0 none, 1 ordinary key, 2 extended key (0 + scan code)

  static constexpr Keystroke Ordinary(int c) { return {c, 1}; }
  static constexpr Keystroke Extended(int scan) { return {scan, 2}; }
  friend bool operator==(const Keystroke&, const Keystroke&) = default;
};

// Character codes of the ordinary keys the menus and games look for.
namespace key {
inline constexpr int kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27, kSpace = 32;
}  // namespace key

// Scan codes of the extended keys the games use.
namespace scan {
inline constexpr int kUp = 72, kDown = 80, kLeft = 75, kRight = 77;
inline constexpr int kHome = 71, kEnd = 79, kPageUp = 73, kPageDown = 81;
inline constexpr int kInsert = 82, kDelete = 83;
inline constexpr int kF1 = 59;  // F1..F10 are 59..68
inline constexpr int kF11 = 133, kF12 = 134;
}  // namespace scan

}  // namespace keltar
