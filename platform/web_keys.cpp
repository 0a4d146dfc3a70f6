/*
 * Turns a browser key value into a keystroke without keeping state between calls. A value that is
 * exactly one UTF-8 sequence is converted to code page 437; any other is looked up by name in
 * kNamed. What neither way yields gives no keystroke.
 */
#include "platform/web_keys.h"

#include <array>
#include <utility>

#include "platform/cp437.h"

namespace keltar {

namespace {

struct Named {
  std::string_view name;
  Keystroke key;
};

// F2 to F10 count up from scan::kF1, so F10 is kF1 + 9.
constexpr std::array kNamed = {
    Named{"Enter", Keystroke::Ordinary(key::kEnter)},
    Named{"Escape", Keystroke::Ordinary(key::kEsc)},
    Named{"Backspace", Keystroke::Ordinary(key::kBackspace)},
    Named{"Tab", Keystroke::Ordinary(key::kTab)},
    Named{"ArrowUp", Keystroke::Extended(scan::kUp)},
    Named{"ArrowDown", Keystroke::Extended(scan::kDown)},
    Named{"ArrowLeft", Keystroke::Extended(scan::kLeft)},
    Named{"ArrowRight", Keystroke::Extended(scan::kRight)},
    Named{"Home", Keystroke::Extended(scan::kHome)},
    Named{"End", Keystroke::Extended(scan::kEnd)},
    Named{"PageUp", Keystroke::Extended(scan::kPageUp)},
    Named{"PageDown", Keystroke::Extended(scan::kPageDown)},
    Named{"Insert", Keystroke::Extended(scan::kInsert)},
    Named{"Delete", Keystroke::Extended(scan::kDelete)},
    Named{"F1", Keystroke::Extended(scan::kF1)},
    Named{"F2", Keystroke::Extended(scan::kF1 + 1)},
    Named{"F3", Keystroke::Extended(scan::kF1 + 2)},
    Named{"F4", Keystroke::Extended(scan::kF1 + 3)},
    Named{"F5", Keystroke::Extended(scan::kF1 + 4)},
    Named{"F6", Keystroke::Extended(scan::kF1 + 5)},
    Named{"F7", Keystroke::Extended(scan::kF1 + 6)},
    Named{"F8", Keystroke::Extended(scan::kF1 + 7)},
    Named{"F9", Keystroke::Extended(scan::kF1 + 8)},
    Named{"F10", Keystroke::Extended(scan::kF1 + 9)},
    Named{"F11", Keystroke::Extended(scan::kF11)},
    Named{"F12", Keystroke::Extended(scan::kF12)},
};

// The length of the UTF-8 sequence that its first byte starts.
std::size_t Utf8Length(unsigned char c) {
  // A continuation byte (0x80 to 0xBF) gives 0, which no non-empty key's size equals.
  return c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
}

}  // namespace

std::optional<Keystroke> KeystrokeOfWebKey(std::string_view key, WebKeyModifiers mods) {
  // The empty test must come before key[0] is read below.
  if (mods.meta || key.empty()) return std::nullopt;
  // "Enter" starts with a one-byte character but has 5 bytes, so it is a name; "é" is 2 bytes led
  // by 0xC3, so it is typed.
  if (Utf8Length(static_cast<unsigned char>(key[0])) == key.size()) {
    if (mods.ctrl != mods.alt) return std::nullopt;  // a shortcut, not typing
    const std::string cp437 = Utf8ToCp437(key);
    if (cp437.size() != 1) return std::nullopt;
    // The cast keeps codes above 127 from turning negative where char is signed.
    return Keystroke::Ordinary(static_cast<unsigned char>(cp437[0]));
  }
  // Ctrl and Alt are not looked at here: Ctrl with ArrowUp gives the plain arrow's keystroke.
  for (const Named& n : kNamed) {
    if (n.name == key) return n.key;
  }
  return std::nullopt;
}

}  // namespace keltar
