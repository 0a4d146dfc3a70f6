/*
 * Checks how SDL keyboard and text events become keystrokes in a KeyBuffer and window commands for
 * the caller. Each test builds events by hand, so no window or SDL start-up is needed, and passes
 * them in order to TranslateKeyEvent. The keystrokes collect in the buffer and are popped out for
 * comparison, while the command comes back as the return value. One test looks at the keystrokes,
 * one at the commands and one at the buffer's limit.
 */
#include "platform/sdl_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keltar {
namespace {

// The modifier state travels inside the event, so a case sets it here and not through
// SDL_SetModState. A held key is the same event with repeat set, which counts for arrows but not
// for window commands.
SDL_Event KeyDown(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE,
                  bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = scancode;
  e.key.keysym.mod = mod;
  return e;
}

// What SDL sends for typed characters, as UTF-8; one event may hold several of them.
SDL_Event Text(const std::string& utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // copy writes no terminator and cuts longer text, so the limit leaves the last byte of the array
  // for one.
  utf8.copy(e.text.text, sizeof e.text.text - 1);
  return e;
}

// Pops until the buffer gives no value, so the result is oldest first and the buffer is left
// empty.
std::vector<Keystroke> Drain(KeyBuffer& buffer) {
  std::vector<Keystroke> out;
  while (auto k = buffer.Pop()) out.push_back(*k);
  return out;
}

// The code is the character's place in code page 437, so ä is 132 and not its Unicode value 228.
Keystroke Ch(int c) {
  return Keystroke::Ordinary(c);
}
// The number alone does not tell the key: 80 is a capital P as an ordinary keystroke and the down
// arrow as an extended one.
Keystroke Ext(int s) {
  return Keystroke::Extended(s);
}

struct KeyCase {
  const char* what;
  // Fed in this order into one buffer, so a key event and the text event it brings can stand side
  // by side.
  std::vector<SDL_Event> events;
  // The complete result: an empty list means that the events must give no keystroke.
  std::vector<Keystroke> expected;
};

TEST(SdlKeys, EventsGiveTheKeystrokesOfTheTable) {
  // In the keypad case without NumLock eleven keys give ten keystrokes, because the 5 in the
  // middle gives none. With NumLock the key event stays silent and the text event brings the
  // digit; Shift reverses this, so 2 with NumLock and Shift is the down arrow, 80.
  const std::vector<KeyCase> cases = {
      {"letters with their case", {Text("a"), Text("Z")}, {Ch('a'), Ch('Z')}},
      {"digits, space, punctuation",
       {Text("7"), Text(" "), Text(",")},
       {Ch('7'), Ch(' '), Ch(',')}},
      {"umlauts and sharp s in code page 437",
       {Text("ä"), Text("ö"), Text("ü"), Text("Ä"), Text("Ö"), Text("Ü"), Text("ß")},
       {Ch(132), Ch(148), Ch(129), Ch(142), Ch(153), Ch(154), Ch(225)}},
      {"section sign and pilcrow as their low bytes", {Text("§"), Text("¶")}, {Ch(0x15), Ch(0x14)}},
      {"characters outside code page 437 are dropped",
       {Text("€"), Text("ł"), Text("x")},
       {Ch('x')}},
      {"a text event of several characters", {Text("Aü1")}, {Ch('A'), Ch(129), Ch('1')}},
      // The key event of a key that types text gives nothing: the text event does.
      {"a typing key arrives once",
       {KeyDown(SDLK_a, SDL_SCANCODE_A), Text("a"), KeyDown(SDLK_SPACE, SDL_SCANCODE_SPACE),
        Text(" ")},
       {Ch('a'), Ch(' ')}},
      {"Enter, keypad Enter, Esc, Backspace, Tab",
       {KeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN), KeyDown(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER),
        KeyDown(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), KeyDown(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE),
        KeyDown(SDLK_TAB, SDL_SCANCODE_TAB)},
       {Ch(13), Ch(13), Ch(27), Ch(8), Ch(9)}},
      {"arrows",
       {KeyDown(SDLK_UP, SDL_SCANCODE_UP), KeyDown(SDLK_DOWN, SDL_SCANCODE_DOWN),
        KeyDown(SDLK_LEFT, SDL_SCANCODE_LEFT), KeyDown(SDLK_RIGHT, SDL_SCANCODE_RIGHT)},
       {Ext(72), Ext(80), Ext(75), Ext(77)}},
      {"Home, End, Page Up, Page Down, Insert, Delete",
       {KeyDown(SDLK_HOME, SDL_SCANCODE_HOME), KeyDown(SDLK_END, SDL_SCANCODE_END),
        KeyDown(SDLK_PAGEUP, SDL_SCANCODE_PAGEUP), KeyDown(SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN),
        KeyDown(SDLK_INSERT, SDL_SCANCODE_INSERT), KeyDown(SDLK_DELETE, SDL_SCANCODE_DELETE)},
       {Ext(71), Ext(79), Ext(73), Ext(81), Ext(82), Ext(83)}},
      {"function keys",
       {KeyDown(SDLK_F1, SDL_SCANCODE_F1), KeyDown(SDLK_F2, SDL_SCANCODE_F2),
        KeyDown(SDLK_F10, SDL_SCANCODE_F10), KeyDown(SDLK_F11, SDL_SCANCODE_F11)},
       {Ext(59), Ext(60), Ext(68), Ext(133)}},
      {"keypad without NumLock: the keys printed on it",
       {KeyDown(SDLK_KP_7, SDL_SCANCODE_KP_7), KeyDown(SDLK_KP_8, SDL_SCANCODE_KP_8),
        KeyDown(SDLK_KP_9, SDL_SCANCODE_KP_9), KeyDown(SDLK_KP_4, SDL_SCANCODE_KP_4),
        KeyDown(SDLK_KP_5, SDL_SCANCODE_KP_5), KeyDown(SDLK_KP_6, SDL_SCANCODE_KP_6),
        KeyDown(SDLK_KP_1, SDL_SCANCODE_KP_1), KeyDown(SDLK_KP_2, SDL_SCANCODE_KP_2),
        KeyDown(SDLK_KP_3, SDL_SCANCODE_KP_3), KeyDown(SDLK_KP_0, SDL_SCANCODE_KP_0),
        KeyDown(SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD)},
       {Ext(71), Ext(72), Ext(73), Ext(75), Ext(77), Ext(79), Ext(80), Ext(81), Ext(82), Ext(83)}},
      {"keypad with NumLock: only the typed digit",
       {KeyDown(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM), Text("8"),
        KeyDown(SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NUM), Text(",")},
       {Ch('8'), Ch(',')}},
      {"Shift turns NumLock around on the keypad",
       {KeyDown(SDLK_KP_2, SDL_SCANCODE_KP_2, KMOD_NUM | KMOD_LSHIFT),
        KeyDown(SDLK_KP_2, SDL_SCANCODE_KP_2, KMOD_RSHIFT), Text("2")},
       {Ext(80), Ch('2')}},
      {"held keys repeat",
       {KeyDown(SDLK_DOWN, SDL_SCANCODE_DOWN), KeyDown(SDLK_DOWN, SDL_SCANCODE_DOWN, 0, true),
        KeyDown(SDLK_DOWN, SDL_SCANCODE_DOWN, 0, true)},
       {Ext(80), Ext(80), Ext(80)}},
      {"Alt+Enter is not passed on",
       {KeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT),
        KeyDown(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT),
        KeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, true)},
       {}},
      {"modifier and unknown keys give nothing, nor do the screenshot keys",
       {KeyDown(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT), KeyDown(SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK),
        KeyDown(SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN), KeyDown(SDLK_F12, SDL_SCANCODE_F12)},
       {}},
  };
  for (const KeyCase& c : cases) {
    // A new buffer for each case keeps a failed case from spilling into the next, and the longest
    // expected list, ten keystrokes, stays below the limit of 16.
    KeyBuffer buffer;
    // The returned window command is ignored here; the next test checks it.
    for (const SDL_Event& e : c.events) TranslateKeyEvent(e, buffer);
    // Comparing whole lists also catches extra, missing or reordered keystrokes.
    EXPECT_EQ(Drain(buffer), c.expected) << c.what;
  }
}

// Commands follow the first press only: a repeat of Alt+Enter or F12 gives kNone, or a held key
// would switch the window back and forth. Ctrl+Enter and Alt+A show that both halves of the
// combination count.
TEST(SdlKeys, AltEnterAsksForFullScreenAndTheScreenshotKeysForAPictureOncePerPress) {
  struct {
    SDL_Event event;
    WindowCommand expected;
  } cases[] = {
      {KeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT), WindowCommand::kToggleFullscreen},
      {KeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_RALT), WindowCommand::kToggleFullscreen},
      {KeyDown(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_LALT), WindowCommand::kToggleFullscreen},
      {KeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, true), WindowCommand::kNone},
      {KeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL), WindowCommand::kNone},
      {KeyDown(SDLK_a, SDL_SCANCODE_A, KMOD_LALT), WindowCommand::kNone},
      // The screenshot keys, once per press.
      {KeyDown(SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN), WindowCommand::kScreenshot},
      {KeyDown(SDLK_F12, SDL_SCANCODE_F12), WindowCommand::kScreenshot},
      {KeyDown(SDLK_F12, SDL_SCANCODE_F12, KMOD_LSHIFT), WindowCommand::kScreenshot},
      {KeyDown(SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, true), WindowCommand::kNone},
      {KeyDown(SDLK_F11, SDL_SCANCODE_F11), WindowCommand::kNone},
  };
  for (const auto& c : cases) {
    KeyBuffer buffer;
    // Only the command is compared; that Alt+Enter and the screenshot keys leave no keystroke is
    // checked in the table above.
    EXPECT_EQ(TranslateKeyEvent(c.event, buffer), c.expected)
        << "sym " << c.event.key.keysym.sym << " mod " << c.event.key.keysym.mod;
  }
}

TEST(SdlKeys, AFullBufferDropsFurtherKeystrokes) {
  KeyBuffer buffer;
  // Twenty letters, A to T, are sent without a pop in between.
  for (int i = 0; i < 20; ++i) TranslateKeyEvent(Text(std::string(1, char('A' + i))), buffer);
  const auto got = Drain(buffer);
  // Must stop the test on failure, since front and back need a list that is not empty.
  ASSERT_EQ(got.size(), 16u);
  EXPECT_EQ(got.front(), Ch('A'));
  // The sixteenth letter: the oldest keystrokes are kept and Q to T are lost.
  EXPECT_EQ(got.back(), Ch('P'));
}

}  // namespace
}  // namespace keltar
