/*
 * Runs browser key names and their modifiers through a table and compares the keystrokes that come
 * out, an empty optional standing for none.
 */
#include "platform/web_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace keltar {
namespace {

struct Case {
  std::string key;
  WebKeyModifiers mods;
  std::optional<Keystroke> want;
};

TEST(WebKeys, EventsGiveTheKeystrokesOfTheKeyboardTable) {
  const auto ch = [](int c) { return std::optional(Keystroke::Ordinary(c)); };
  const auto ext = [](int s) { return std::optional(Keystroke::Extended(s)); };
  const std::optional<Keystroke> none;
  // A single character goes through the code page, ä giving 132, while a name such as ArrowUp
  // gives an extended code, 72. Ctrl, Alt or Meta alone with a character gives nothing, but Ctrl
  // and Alt together are AltGr and type it. In the rows with a named key the modifier changes
  // nothing.
  const Case cases[] = {
      {"a", {}, ch('a')},
      {"A", {}, ch('A')},
      {"7", {}, ch('7')},  // a digit, the keypad's with NumLock on too
      {" ", {}, ch(' ')},
      {"\xC3\xA4", {}, ch(132)},   // ä
      {"\xC3\x9C", {}, ch(154)},   // Ü
      {"\xC3\x9F", {}, ch(225)},   // ß
      {"\xE2\x82\xAC", {}, none},  // € is not in the code page
      {"Enter", {}, ch(13)},
      {"Escape", {}, ch(27)},
      {"Backspace", {}, ch(8)},
      {"Tab", {}, ch(9)},
      {"ArrowUp", {}, ext(72)},
      {"ArrowDown", {}, ext(80)},
      {"ArrowLeft", {}, ext(75)},
      {"ArrowRight", {}, ext(77)},
      {"Home", {}, ext(71)},
      {"End", {}, ext(79)},
      {"PageUp", {}, ext(73)},
      {"PageDown", {}, ext(81)},
      {"Insert", {}, ext(82)},
      {"Delete", {}, ext(83)},
      {"F1", {}, ext(59)},
      {"F10", {}, ext(68)},
      {"F11", {}, ext(133)},
      {"F12", {}, ext(134)},
      {"Shift", {}, none},
      {"Clear", {}, none},  // the keypad's 5 with NumLock off
      {"Dead", {}, none},
      {"Unidentified", {}, none},
      {"", {}, none},
      {"r", {.ctrl = true}, none},  // the browser's shortcuts
      {"x", {.alt = true}, none},
      {"a", {.meta = true}, none},
      {"@", {.ctrl = true, .alt = true}, ch('@')},  // AltGr
      {"ArrowUp", {.ctrl = true}, ext(72)},
      {"Enter", {.alt = true}, ch(13)},
  };
  // The message names the key alone: "a", "ArrowUp" and "Enter" stand in two rows each, which
  // differ in their modifiers.
  for (const Case& c : cases) {
    EXPECT_EQ(KeystrokeOfWebKey(c.key, c.mods), c.want) << "key \"" << c.key << "\"";
  }
}

}  // namespace
}  // namespace keltar
