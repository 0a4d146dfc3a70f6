#pragma once
// Text-mode output on the terminal the program was started from: on a
// terminal the screen is cleared and texts are placed at their row and
// column with ANSI cursor control; elsewhere (a pipe, a log file) each text
// is simply written as a line. Code page 437 texts are written as UTF-8.
#include <ostream>
#include <string_view>

namespace keltar {

class TerminalText {
 public:
  TerminalText(std::ostream& out, bool is_terminal) : out_(out), terminal_(is_terminal) {}
  // Standard output, placed when it is a terminal.
  static TerminalText Stdout();

  void Clear();
  // row 1..25, column 1..80.
  void Write(int row, int column, std::string_view cp437);

 private:
  std::ostream& out_;
  bool terminal_;
};

}  // namespace keltar
