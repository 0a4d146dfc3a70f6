#pragma once
// Browser keyboard events as the game's keystrokes: a pure function of the
// event's `key` value and its modifiers, so it is tested without a browser.
// The browser has applied the layout, Shift and NumLock already: a key that
// types a character has that character as its value (the keypad's digits
// with NumLock on), the others a name ("Enter", "ArrowUp"; the keypad's keys
// with NumLock off are named as the keys printed on them).
#include <optional>
#include <string_view>

#include "platform/keystroke.h"

namespace keltar {

struct WebKeyModifiers {
  bool ctrl = false, alt = false, meta = false;
};

// The keystroke of a keydown event, if it gives one. Characters come in
// code page 437 (characters outside it give none); Ctrl or Alt with a
// character, and anything with Meta, are the browser's shortcuts and give
// none, but Ctrl and Alt together (AltGr on some systems) type.
std::optional<Keystroke> KeystrokeOfWebKey(std::string_view key, WebKeyModifiers mods = {});

}  // namespace keltar
