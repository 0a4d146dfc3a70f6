/*
 * Turns script text into a list of timed events. ParseScript walks the text line by line with a
 * running clock in virtual seconds: keys and waits move the clock forward, and each event is
 * stamped with its value at that moment. The clock never goes back, so events come out already in
 * time order. Key names are resolved through KeyByName, while typed text is converted to CP437
 * directly. The first bad line ends parsing and no partial script is returned.
 */
#include "tools/runner/script.h"

#include <map>
#include <sstream>

#include "platform/cp437.h"

namespace keltar {

namespace {
constexpr double kKeyGap = 0.05;
}

std::optional<Keystroke> KeyByName(const std::string& name) {
  static const std::map<std::string, Keystroke> named = {
      {"Enter", Keystroke::Ordinary(13)},
      {"Return", Keystroke::Ordinary(13)},
      {"Esc", Keystroke::Ordinary(27)},
      {"Escape", Keystroke::Ordinary(27)},
      {"Space", Keystroke::Ordinary(32)},
      {"Backspace", Keystroke::Ordinary(8)},
      {"Tab", Keystroke::Ordinary(9)},
      {"Up", Keystroke::Extended(scan::kUp)},
      {"Down", Keystroke::Extended(scan::kDown)},
      {"Left", Keystroke::Extended(scan::kLeft)},
      {"Right", Keystroke::Extended(scan::kRight)},
      {"Home", Keystroke::Extended(scan::kHome)},
      {"End", Keystroke::Extended(scan::kEnd)},
      {"PageUp", Keystroke::Extended(scan::kPageUp)},
      {"PageDown", Keystroke::Extended(scan::kPageDown)},
      {"Insert", Keystroke::Extended(scan::kInsert)},
      {"Delete", Keystroke::Extended(scan::kDelete)},
      {"F11", Keystroke::Extended(scan::kF11)},
      {"F12", Keystroke::Extended(scan::kF12)},
  };
  if (auto it = named.find(name); it != named.end()) return it->second;
  // F1 to F10 are computed as offsets from kF1, so F7 is kF1 + 6. Comparing with the rebuilt name
  // rejects spellings that atoi would accept, such as F07 or F5x.
  if (name.size() >= 2 && name[0] == 'F') {
    const int n = std::atoi(name.c_str() + 1);
    if (n >= 1 && n <= 10 && name == "F" + std::to_string(n))
      return Keystroke::Extended(scan::kF1 + n - 1);
  }
  // Any other name must convert to exactly one CP437 byte, so a non-ASCII letter of several UTF-8
  // bytes can still name a key.
  const std::string cp = Utf8ToCp437(name);
  if (cp.size() == 1) return Keystroke::Ordinary(static_cast<unsigned char>(cp[0]));
  return std::nullopt;
}

std::optional<Script> ParseScript(const std::string& text, std::string* error) {
  Script script;
  double t = 0.5;  // the first keys come once the menu is up
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  bool ended = false;
  while (std::getline(lines, line)) {
    ++number;
    // Comments are cut before the verb is read, so a # inside typed text or a file name also
    // starts one.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string verb;
    if (!(words >> verb)) continue;
    if (ended) return fail("nothing may follow 'end'");
    if (verb == "key") {
      std::string name;
      int count = 0;
      while (words >> name) {
        auto k = KeyByName(name);
        if (!k) return fail("unknown key '" + name + "'");
        script.events.push_back({ScriptEvent::kKey, t, *k, {}});
        t += kKeyGap;
        ++count;
      }
      if (count == 0) return fail("'key' needs key names");
    } else if (verb == "type") {
      std::string rest;
      std::getline(words, rest);
      // Only the separator space is dropped; further leading spaces are typed as keys.
      if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
      for (char c : Utf8ToCp437(rest)) {
        script.events.push_back(
            {ScriptEvent::kKey, t, Keystroke::Ordinary(static_cast<unsigned char>(c)), {}});
        t += kKeyGap;
      }
    } else if (verb == "wait") {
      double s = -1;
      if (!(words >> s) || s < 0) return fail("'wait' needs seconds");
      t += s;
    } else if (verb == "shot") {
      std::string file;
      if (!(words >> file)) return fail("'shot' needs a file name");
      // A shot takes no time, so a key right after it gets the same timestamp and only their order
      // in the list separates them.
      script.events.push_back({ScriptEvent::kShot, t, {}, file});
    } else if (verb == "end") {
      ended = true;
    } else {
      return fail("unknown command '" + verb + "'");
    }
  }
  // With only "key Down Enter", the keys fall at 0.5 and 0.55, the clock stops at 0.6 and the
  // script ends at 1.6.
  script.end = ended ? t : t + 1.0;
  return script;
}

}  // namespace keltar
