/*
 * Feeds scripted input to EscapeKeys::AfterEsc and checks which keys it returns and how much of
 * the input it uses up. One test runs a table of sequences through a single EscapeKeys object; the
 * other first registers a sequence with Add. Both pass a callback in place of a timed terminal
 * read, which hands out one value per call and reports a pause once the script is empty.
 */
#include "escape_keys.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "screen.h"

namespace catalog {
namespace {

constexpr int T = EscapeKeys::kTimedOut;  // a pause longer than the lag
constexpr int E = EscapeKeys::kEnded;

// What follows an Esc, read through AfterEsc: the keys it gives, and what is
// left for the next key.
struct Case {
  const char* what;
  std::vector<int> after_esc;
  std::vector<int> keys;
  std::size_t left = 0;
};

// A sequence that gives no key still has to be consumed to its last byte: "[1;5Hp" yields nothing
// and leaves just the p. Stopping early would turn the tail into typed keys.
TEST(CatalogEscapeKeys, SequencesAreReadWholeAndOnlyKnownOnesGiveKeys) {
  // Gives one int per character and then the tail, for values that are not characters: bytes("[1",
  // {T, 'A'}) becomes '[', '1', T, 'A'.
  const auto bytes = [](std::string_view text, std::vector<int> tail = {}) {
    std::vector<int> out(text.begin(), text.end());
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
  };
  const Case cases[] = {
      {"a lone Esc", {T}, {kKeyEsc}},
      {"Esc as the input ends", {E}, {kKeyEsc}},
      {"two Escs", bytes("\x1b", {T}), {kKeyEsc, kKeyEsc}},
      {"Alt+x", bytes("xp"), {}, 1},
      {"Alt with a key the terminal library decoded", {EscapeKeys::kDecoded + kKeyUp, 'p'}, {}, 1},
      {"up, normal mode", bytes("[A"), {kKeyUp}},
      {"down, application mode", bytes("OB"), {kKeyDown}},
      {"F7", bytes("[18~"), {kKeyF7}},
      {"page up", bytes("[5~"), {kKeyPageUp}},
      {"page down", bytes("[6~"), {kKeyPageDown}},
      {"home of the Linux console", bytes("[1~"), {kKeyHome}},
      {"home of xterm", bytes("OH"), {kKeyHome}},
      {"end of rxvt", bytes("[8~p"), {kKeyEnd}, 1},
      {"ctrl+home", bytes("[1;5Hp"), {}, 1},
      {"F1", bytes("OP"), {}},
      {"a mouse report", bytes("[<0;12;5Mp"), {}, 1},
      {"alt+up as Esc and a sequence", bytes("\x1b[Ap"), {}, 1},
      {"a terminal's answer", bytes("]11;rgb:0000/0000/0000\x07p"), {}, 1},
      {"a string ended by Esc and backslash", bytes("P1$r0m\x1b\\p"), {}, 1},
      {"a sequence broken off by a pause", bytes("[1", {T, 'A'}), {}, 1},
      {"a sequence broken off by the input's end", bytes("[1", {E}), {}},
      // Alt+[ is the start of a sequence; a key that follows at once begins anew.
      {"alt+[ and down", bytes("[\x1bOBp"), {kKeyDown}, 1},
      {"alt+O and a lone Esc", bytes("O\x1b", {T}), {kKeyEsc}},
      {"alt+[ and a decoded key", bytes("[", {EscapeKeys::kDecoded + kKeyF7}), {kKeyF7}},
  };
  // Shared by all cases, so state left behind by one would upset the next.
  EscapeKeys escape_keys;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::deque<int> input(c.after_esc.begin(), c.after_esc.end());
    const std::vector<int> keys = escape_keys.AfterEsc([&](std::chrono::milliseconds limit) {
      EXPECT_EQ(limit, EscapeKeys::kLag);
      if (input.empty()) return T;
      const int next = input.front();
      input.pop_front();
      return next;
    });
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(input.size(), c.left);
  }
}

TEST(CatalogEscapeKeys, TerminalDescriptionsAddTheirOwnSequences) {
  EscapeKeys escape_keys;
  // Registered with its Esc, but AfterEsc starts behind it, so the callback supplies just "Ow".
  escape_keys.Add("\x1bOw", kKeyHome);
  escape_keys.Add("", kKeyEnd);  // an empty capability is no key
  const std::string text = "Ow";
  std::size_t at = 0;
  EXPECT_EQ(escape_keys.AfterEsc([&](std::chrono::milliseconds) {
    return at < text.size() ? static_cast<int>(text[at++]) : T;
  }),
            std::vector<int>{kKeyHome});
}

}  // namespace
}  // namespace catalog
