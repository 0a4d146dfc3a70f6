/*
 * Checks that one CP437 message comes out as UTF-8, with escape sequences for clearing and
 * positioning only on a terminal.
 */
#include "platform/terminal_text.h"

#include <gtest/gtest.h>

#include <sstream>

namespace keltar {
namespace {

TEST(TerminalText, PlacesTextOnATerminalAndWritesLinesElsewhere) {
  // Byte 0x8E is Ä in CP437.
  const std::string refusal =
      "KELTAR I L\x8E"
      "UFT NUR MIT VGA-KARTE";
  // Row 13, column 25 becomes ESC[13;25H; elsewhere Clear and the position leave no bytes.
  struct {
    bool terminal;
    std::string expected;
  } cases[] = {
      {true, "\x1b[0m\x1b[2J\x1b[H\x1b[13;25HKELTAR I LÄUFT NUR MIT VGA-KARTE\n"},
      {false, "KELTAR I LÄUFT NUR MIT VGA-KARTE\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    TerminalText text(out, c.terminal);
    text.Clear();
    text.Write(13, 25, refusal);
    EXPECT_EQ(out.str(), c.expected) << "terminal " << c.terminal;
  }
}

}  // namespace
}  // namespace keltar
