#include "escape_keys.h"

#include "screen.h"

namespace catalog {

namespace {

constexpr int kEsc = 0x1B;
// Longer sequences are not keys; what is beyond this is still read, and dropped.
constexpr std::size_t kLongest = 64;

bool IsByte(int input) {
  return input >= 0 && input <= 0xFF;
}

enum class Body {
  kComplete,
  kBroken,     // by a pause or the input's end
  kEscBroken,  // by an Esc, which begins the next key
  kKeyBroken,  // by a key decoded elsewhere, which is the next key
};

// Reads the body of a sequence after its introducer and appends it; `input`
// is the last input read.
Body ReadBody(char introducer, const EscapeKeys::Input& next, std::string& sequence, int& input) {
  bool decoded = false;
  const auto take = [&] {
    input = next(EscapeKeys::kLag);
    decoded = input >= EscapeKeys::kDecoded;
    if (!IsByte(input)) return false;
    if (sequence.size() < kLongest) sequence += static_cast<char>(input);
    return true;
  };
  const auto broken = [&] { return decoded ? Body::kKeyBroken : Body::kBroken; };
  switch (introducer) {
    case '[':  // control sequence: parameters and intermediates, then a final byte
      for (;;) {
        if (!take()) return broken();
        if (input >= 0x40 && input <= 0x7E) return Body::kComplete;
        if (input == kEsc) return Body::kEscBroken;
        if (input < 0x20 || input > 0x3F) return Body::kBroken;
      }
    case 'O':  // one shifted character
      if (!take()) return broken();
      return input == kEsc ? Body::kEscBroken : Body::kComplete;
    case ']':  // strings that end with BEL or with Esc and a backslash
    case 'P':
    case '_':
    case '^':
    case 'X':
      for (std::size_t count = 0; count < 4096; ++count) {
        if (!take()) return broken();
        if (input == 0x07) return Body::kComplete;
        if (input == kEsc)
          return !take() ? broken() : input == '\\' ? Body::kComplete : Body::kBroken;
      }
      return Body::kBroken;
    default:  // Alt with a key: just the one character
      return Body::kComplete;
  }
}

}  // namespace

EscapeKeys::EscapeKeys() {
  struct Form {
    const char* sequence;
    int code;
  };
  // Normal and application cursor keys, the VT220 keypad, and the forms of
  // xterm, rxvt and the Linux console for Home and End.
  const Form forms[] = {
      {"\x1b[A", kKeyUp},        {"\x1bOA", kKeyUp},    {"\x1b[B", kKeyDown},
      {"\x1bOB", kKeyDown},      {"\x1b[18~", kKeyF7},  {"\x1b[5~", kKeyPageUp},
      {"\x1b[6~", kKeyPageDown}, {"\x1b[H", kKeyHome},  {"\x1bOH", kKeyHome},
      {"\x1b[1~", kKeyHome},     {"\x1b[7~", kKeyHome}, {"\x1b[F", kKeyEnd},
      {"\x1bOF", kKeyEnd},       {"\x1b[4~", kKeyEnd},  {"\x1b[8~", kKeyEnd},
  };
  for (const Form& form : forms) Add(form.sequence, form.code);
}

void EscapeKeys::Add(std::string sequence, int code) {
  if (sequence.size() >= 2 && sequence[0] == kEsc) known_[std::move(sequence)] = code;
}

std::vector<int> EscapeKeys::AfterEsc(const Input& next) const {
  const int first = next(kLag);
  if (first == kTimedOut || first == kEnded) return {kKeyEsc};
  if (!IsByte(first)) return {};  // Alt with a key decoded elsewhere
  if (first == kEsc) {
    // Two Escs, or Alt with a key that sends a sequence itself.
    const int second = next(kLag);
    if (second == kTimedOut || second == kEnded) return {kKeyEsc, kKeyEsc};
    if (!IsByte(second)) return {};  // Alt with a decoded key
    std::string rest = "\x1b";
    rest += static_cast<char>(second);
    int last = 0;
    switch (ReadBody(static_cast<char>(second), next, rest, last)) {
      case Body::kEscBroken:
        return AfterEsc(next);
      case Body::kKeyBroken:
        return {last - kDecoded};
      default:
        return {};
    }
  }
  std::string sequence = "\x1b";
  sequence += static_cast<char>(first);
  int last = 0;
  switch (ReadBody(static_cast<char>(first), next, sequence, last)) {
    case Body::kComplete:
      break;
    case Body::kBroken:
      return {};
    case Body::kEscBroken:
      return AfterEsc(next);
    case Body::kKeyBroken:
      return {last - kDecoded};
  }
  const auto found = known_.find(sequence);
  if (found == known_.end()) return {};
  return {found->second};
}

}  // namespace catalog
