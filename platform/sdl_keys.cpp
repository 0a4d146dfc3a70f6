/*
 * Turns SDL key and text events into keystrokes for the game's buffer, or into a command for the
 * window. TranslateKeyEvent is the way in: text is converted and pushed byte by byte, while a key
 * press is first checked for window commands and then looked up by KeystrokeOfKey. A key that
 * types text yields nothing there, so its character enters the buffer once, from the text event.
 */
#include "platform/sdl_keys.h"

#include "platform/cp437.h"

namespace keltar {

namespace {

// The keypad: the digit as text when the keys type digits, else the key
// printed on it. Shift turns NumLock around, as the desktop does.
std::optional<Keystroke> KeypadKey(SDL_Scancode scancode, Uint16 mod) {
  // Stays 0 for the 5, which has no cursor meaning and so gives nothing with NumLock off.
  int scan = 0;
  switch (scancode) {
    case SDL_SCANCODE_KP_7:
      scan = scan::kHome;
      break;
    case SDL_SCANCODE_KP_8:
      scan = scan::kUp;
      break;
    case SDL_SCANCODE_KP_9:
      scan = scan::kPageUp;
      break;
    case SDL_SCANCODE_KP_4:
      scan = scan::kLeft;
      break;
    case SDL_SCANCODE_KP_5:
      break;
    case SDL_SCANCODE_KP_6:
      scan = scan::kRight;
      break;
    case SDL_SCANCODE_KP_1:
      scan = scan::kEnd;
      break;
    case SDL_SCANCODE_KP_2:
      scan = scan::kDown;
      break;
    case SDL_SCANCODE_KP_3:
      scan = scan::kPageDown;
      break;
    case SDL_SCANCODE_KP_0:
      scan = scan::kInsert;
      break;
    case SDL_SCANCODE_KP_PERIOD:
      scan = scan::kDelete;
      break;
    default:
      return std::nullopt;
  }
  // Exactly one of the two must be on: NumLock with Shift gives true != true, so false, and the 7
  // acts as Home.
  const bool digits = ((mod & KMOD_NUM) != 0) != ((mod & KMOD_SHIFT) != 0);
  if (digits || scan == 0) return std::nullopt;  // the digit comes as text
  return Keystroke::Extended(scan);
}

bool IsKeypadKey(SDL_Scancode s) {
  // SDL numbers the keypad digits 1 to 9 and then 0, so this range holds all ten.
  return (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_0) || s == SDL_SCANCODE_KP_PERIOD;
}

}  // namespace

std::optional<Keystroke> KeystrokeOfKey(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod) {
  // The keypad's answer is final, even when empty.
  if (IsKeypadKey(scancode)) return KeypadKey(scancode, mod);
  // SDL's codes for F1 to F10 are consecutive: F3 gives kF1 + 2.
  if (sym >= SDLK_F1 && sym <= SDLK_F10) return Keystroke::Extended(scan::kF1 + (sym - SDLK_F1));
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_RETURN2:
      return Keystroke::Ordinary(13);
    case SDLK_ESCAPE:
      return Keystroke::Ordinary(27);
    case SDLK_BACKSPACE:
      return Keystroke::Ordinary(8);
    case SDLK_TAB:
      return Keystroke::Ordinary(9);
    case SDLK_UP:
      return Keystroke::Extended(scan::kUp);
    case SDLK_DOWN:
      return Keystroke::Extended(scan::kDown);
    case SDLK_LEFT:
      return Keystroke::Extended(scan::kLeft);
    case SDLK_RIGHT:
      return Keystroke::Extended(scan::kRight);
    case SDLK_HOME:
      return Keystroke::Extended(scan::kHome);
    case SDLK_END:
      return Keystroke::Extended(scan::kEnd);
    case SDLK_PAGEUP:
      return Keystroke::Extended(scan::kPageUp);
    case SDLK_PAGEDOWN:
      return Keystroke::Extended(scan::kPageDown);
    case SDLK_INSERT:
      return Keystroke::Extended(scan::kInsert);
    case SDLK_DELETE:
      return Keystroke::Extended(scan::kDelete);
    case SDLK_F11:
      return Keystroke::Extended(scan::kF11);
    case SDLK_F12:
      return Keystroke::Extended(scan::kF12);
    default:
      return std::nullopt;  // keys that type text arrive as text events
  }
}

WindowCommand TranslateKeyEvent(const SDL_Event& event, KeyBuffer& buffer) {
  if (event.type == SDL_TEXTINPUT) {
    for (char c : Utf8ToCp437(event.text.text)) {
      // Without the cast, a byte above 127 could turn negative where char is signed: 0x82 would
      // become -126 instead of 130.
      buffer.Push(Keystroke::Ordinary(static_cast<unsigned char>(c)));
    }
    return WindowCommand::kNone;
  }
  if (event.type != SDL_KEYDOWN) return WindowCommand::kNone;
  const SDL_Keysym& k = event.key.keysym;
  // Tested before the lookup, which would push a 13. Repeats are swallowed, so holding the keys
  // doesn't flip the window back and forth.
  if ((k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && (k.mod & KMOD_ALT)) {
    return event.key.repeat ? WindowCommand::kNone : WindowCommand::kToggleFullscreen;
  }
  if (k.sym == SDLK_PRINTSCREEN || k.sym == SDLK_F12) {
    return event.key.repeat ? WindowCommand::kNone : WindowCommand::kScreenshot;
  }
  // Repeats aren't filtered here, so a held arrow keeps pushing keystrokes.
  if (auto key = KeystrokeOfKey(k.scancode, k.sym, k.mod)) buffer.Push(*key);
  return WindowCommand::kNone;
}

}  // namespace keltar
