#include "services/name_entry.h"

#include "display/large_letters.h"
#include "services/dialog_box.h"

namespace keltar {

namespace {
constexpr int kMaxLength = 10;
// The typed name on the screen and the cursor just below it.
constexpr int kNameX = 232, kNameY = 104;
constexpr int kCursorX = 236, kCursorY = 114;
constexpr char kUnknown[] = "UNKNOWN";

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

// The code of the next key, 0 for a key without a character: the scan codes
// of the arrows, Home and the F-keys would read as letters and signs (Left
// as K). The end of the entry, with the name typed so far, when the program
// is asked to end.
int NextKey(Machine& m, const std::string& typed) {
  try {
    const Keystroke k = m.PollKey();
    return k.count == 1 ? k.code : 0;
  } catch (const ProgramExit& exit) {
    const std::string name = Trimmed(typed);
    throw NameEntryEnded{name.empty() ? kUnknown : name, exit};
  }
}
}  // namespace

std::string EnterName(Machine& m) {
  Display& d = m.display;
  OpenDialog(m, dialog::kCongratulate);
  std::string typed(20, ' ');
  int n = 0;
  auto cursor_x = [&] { return kCursorX + 16 * n; };
  auto draw_typed = [&](std::string_view tail) {
    DrawLabel(d, typed.substr(0, std::size_t(n)) + std::string(tail), kNameX, kNameY);
  };
  while (true) {
    DrawLabel(d, "- ", cursor_x(), kCursorY);
    const int key = NextKey(m, typed);
    if (key == 27) {
      CloseDialog(m);
      return kUnknown;
    }
    if (key == 13) break;
    if (key == 8 && n > 0) {
      typed[std::size_t(n - 1)] = ' ';
      --n;
      draw_typed(" ");
      DrawLabel(d, "- ", cursor_x(), kCursorY);
    } else if (key == 32 || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z')) {
      DrawLabel(d, " ", cursor_x(), kCursorY);
      draw_typed(" ");
      ++n;
      typed[std::size_t(n - 1)] = char(key >= 'a' ? key - 32 : key);
    } else {
      continue;
    }
    DrawLabel(d, " ", cursor_x(), kCursorY);
    draw_typed("");
    if (n == kMaxLength) break;
  }
  std::string name = Trimmed(typed);
  if (name.empty()) name = kUnknown;
  CloseDialog(m);
  return name;
}

}  // namespace keltar
