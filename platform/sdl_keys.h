#pragma once
// SDL keyboard events as the game's keystrokes: characters arrive as text
// events (converted to code page 437), the keys that type nothing as key
// events (Enter, Esc, the arrows, the function keys, the keypad without
// NumLock ...). Pure functions of the events, so they work without a window.
#include <SDL.h>

#include "platform/key_buffer.h"

namespace keltar {

// What a key event asks of the window rather than of the game.
enum class WindowCommand { kNone, kToggleFullscreen, kScreenshot };

// The keystroke of a key that types no text, if it gives one: Enter 13,
// Esc 27, Backspace 8, Tab 9, the extended keys with their scan codes, and
// the keypad digits when they act as cursor keys (NumLock off, or Shift with
// NumLock on).
std::optional<Keystroke> KeystrokeOfKey(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod);

// Feeds one SDL event into the buffer (a full buffer drops the keystroke)
// and returns what it asks of the window. Alt+Enter toggles full screen,
// PrintScreen and F12 take a screenshot; neither gives a keystroke (no game
// uses F12).
WindowCommand TranslateKeyEvent(const SDL_Event& event, KeyBuffer& buffer);

}  // namespace keltar
