#pragma once
// Scripts for the scripted runner: keystrokes, virtual waits and screenshots.
//
//   # a comment
//   key Down Down Enter     keys by name, 0.05 s apart
//   type HELLO              typed characters, 0.05 s apart
//   wait 1.5                virtual seconds
//   shot menu.png           a PNG of the visible screen at this moment
//   end                     stop here (otherwise one second after the last line)
#include <optional>
#include <string>
#include <vector>

#include "platform/keystroke.h"

namespace keltar {

struct ScriptEvent {
  enum Kind { kKey, kShot, kEnd } kind;
  double at;
  Keystroke key{};
  std::string file;
};

struct Script {
  std::vector<ScriptEvent> events;  // in time order
  double end = 0;
};

// The keystroke of a key name (Up, Enter, F7, a, ...), if it has one.
std::optional<Keystroke> KeyByName(const std::string& name);

// Parses a script; on a bad line returns nothing and sets *error.
std::optional<Script> ParseScript(const std::string& text, std::string* error);

}  // namespace keltar
