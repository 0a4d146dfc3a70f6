// What follows an Esc on the keyboard: nothing (the Esc key itself), or the
// rest of an escape sequence that a key sent. The sequence is read whole, so
// that none of its bytes is taken for a key of its own or left behind for the
// shell; a sequence that stands for one of the viewer's keys gives that key,
// any other is dropped.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace catalog {

class EscapeKeys {
 public:
  // Inputs besides the bytes 0..255.
  static constexpr int kTimedOut = -2;
  static constexpr int kEnded = -3;
  // A key that the terminal library has decoded itself is kDecoded plus its
  // viewer key code.
  static constexpr int kDecoded = 0x10000;
  // How long the bytes of one key may lag behind each other.
  static constexpr std::chrono::milliseconds kLag{100};

  // Knows the forms that terminals commonly send for the arrow keys, F7,
  // Page Up, Page Down, Home and End.
  EscapeKeys();

  // A sequence, starting with Esc, for a viewer key code.
  void Add(std::string sequence, int code);

  // Reads the rest of a key whose first byte was Esc. next(limit) gives the
  // next input, or kTimedOut when none comes within limit. The result holds
  // the viewer's key codes: kKeyEsc for a lone Esc, two of them for two Escs
  // in a row, the key of a known sequence, or nothing for a dropped one.
  // An Esc or a decoded key that breaks off a sequence begins the next key;
  // the broken sequence is dropped.
  using Input = std::function<int(std::chrono::milliseconds limit)>;
  std::vector<int> AfterEsc(const Input& next) const;

 private:
  std::map<std::string, int> known_;
};

}  // namespace catalog
