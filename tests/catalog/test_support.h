// Small helpers of the printer and terminal tests: files, shell quoting and a
// terminal device that stands in for a printer device.
#pragma once

#include <fcntl.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace catalog::testing {

inline std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text in single quotes for the shell.
inline std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A pseudo-terminal: what is written to `device` can be read from `master`.
struct PseudoTerminal {
  int master = -1;
  std::string device;
};

inline PseudoTerminal OpenPseudoTerminal() {
  PseudoTerminal terminal;
  terminal.master = posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal.master < 0 || grantpt(terminal.master) != 0 || unlockpt(terminal.master) != 0) {
    return {};
  }
  terminal.device = ptsname(terminal.master);
  return terminal;
}

}  // namespace catalog::testing
