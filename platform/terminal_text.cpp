#include "platform/terminal_text.h"

#include <unistd.h>

#include <iostream>

#include "platform/cp437.h"

namespace keltar {

TerminalText TerminalText::Stdout() {
  return TerminalText(std::cout, isatty(STDOUT_FILENO) == 1);
}

void TerminalText::Clear() {
  if (!terminal_) return;
  out_ << "\x1b[0m\x1b[2J\x1b[H" << std::flush;
}

void TerminalText::Write(int row, int column, std::string_view cp437) {
  if (terminal_) out_ << "\x1b[" << row << ';' << column << 'H';
  // The line ends after the text, so that whatever follows (the shell's
  // prompt after the program) starts on a line of its own.
  out_ << Cp437ToUtf8(cp437) << '\n' << std::flush;
}

}  // namespace keltar
