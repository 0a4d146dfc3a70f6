// catalog: shows the built-in dealer and price catalog of Torvax Software on
// the terminal, scrolls it, jumps to its regions and prints it.
//
// Exit status 0 after Esc; 1 when the terminal cannot be used or a printout
// fails; 2 for an argument other than --help or --version. After Ctrl+C, SIGTERM, SIGHUP or
// SIGQUIT the terminal is restored and the program ends by that signal. Why
// the printer was not ready is told on standard error at the end.

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <exception>
#include <string>

#include "content.h"
#include "document.h"
#include "ncurses_screen.h"
#include "printer.h"
#include "stop_request.h"
#include "viewer.h"

namespace {

constexpr char kHelp[] =
    "usage: keltar-catalog [--help | --version]\n"
    "\n"
    "Shows the dealer and price catalog of Torvax Software in the terminal\n"
    "(at least 80 x 24 characters).\n"
    "\n"
    "Keys:\n"
    "  Up, Down             scroll by one line (a typed H and P do the same)\n"
    "  Page Up, Page Down   scroll by one page\n"
    "  Home, End            go to the first and the last page\n"
    "  F7 (or A)            open the menu of regions; Up, Down and Enter choose\n"
    "                       one, Esc closes the menu\n"
    "  p                    print the catalog\n"
    "  Esc                  leave\n"
    "\n"
    "Printer settings (environment):\n"
    "  CATALOG_PRINTER=PATH      print into a file (created or replaced), or on a\n"
    "                            printer device such as /dev/usb/lp0, or a FIFO\n"
    "  CATALOG_PRINTER='|CMD'    pipe the printout into the shell command CMD,\n"
    "                            for instance '|lp -d office' or '|cat > cat.txt'\n"
    "  (not set)                 /dev/lp0 when it exists, else the lp command of\n"
    "                            CUPS when it is installed\n"
    "  CATALOG_PRINTER_ENCODING  cp437 (the default): code page 437 with CR LF line\n"
    "                            ends, as a line printer takes it; utf-8: UTF-8 with\n"
    "                            LF line ends, for CUPS and for reading the file\n"
    "\n"
    "When the printer is not ready, the reason is told when keltar-catalog ends.\n";

}  // namespace

// Everything that can be refused without touching the terminal is settled first: the arguments,
// then whether there is a terminal at all. Only then are signals routed and the screen opened, and
// the final messages wait until the screen is closed again.
int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string arg = argv[1];
    if (argc == 2 && (arg == "--help" || arg == "-h")) {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (argc == 2 && arg == "--version") {
      std::printf("keltar-catalog %s\n", CATALOG_VERSION);
      return 0;
    }
    // Picks the argument to blame. A known option alone has already returned, so finding one here
    // means argc is at least 3 and argv[2] exists: "--help extra" reports 'extra', while "foo
    // --help" reports 'foo'.
    const std::string wrong = arg == "--help" || arg == "-h" || arg == "--version" ? argv[2] : arg;
    std::fprintf(stderr, "keltar-catalog: unknown argument '%s'\ntry keltar-catalog --help\n",
                 wrong.c_str());
    return 2;
  }
  // Must come before terminal.Open, which asks the locale for its character set; in the initial
  // "C" locale a UTF-8 terminal would not be recognised as one.
  std::setlocale(LC_ALL, "");

  catalog::Document document;
  catalog::BuildCatalog(document);

  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "keltar-catalog: needs a terminal for its input and output\n");
    return 1;
  }

  // Declared before the screen and the printer because both keep hold of it; locals are destroyed
  // in reverse order, so it outlives them.
  catalog::StopRequest stop;
  catalog::RouteStopSignals(stop);
  catalog::NcursesScreen terminal(stop);
  catalog::SystemPrinter printer(catalog::PrinterSettings::FromEnvironment(), &stop);
  // These two stand outside the try block because the viewer is gone by the time its result is
  // reported.
  catalog::Viewer::Outcome outcome = catalog::Viewer::Outcome::kInputEnded;
  std::string print_error;
  try {
    std::string error;
    if (!terminal.Open(&error)) {
      std::fprintf(stderr, "keltar-catalog: %s\n", error.c_str());
      return 1;
    }
    // The terminal is passed twice because it serves both as the screen and as the source of keys.
    catalog::Viewer viewer(document, terminal, terminal, printer);
    viewer.Start();
    outcome = viewer.Run();
    print_error = viewer.PrintError();
    terminal.Close();
  } catch (const std::exception& e) {
    // Close returns at once if the screen never opened or is closed already, so this is right
    // wherever the exception came from. It has to precede the message, which would otherwise land
    // on the full-screen display.
    terminal.Close();
    std::fprintf(stderr, "keltar-catalog: %s\n", e.what());
    return 1;
  }

  if (outcome == catalog::Viewer::Outcome::kPrintFailed) {
    std::fprintf(stderr, "keltar-catalog: the catalog could not be printed: %s\n",
                 print_error.c_str());
  } else if (!printer.Error().empty() && !printer.Cancelled()) {
    std::fprintf(stderr, "keltar-catalog: printer not ready: %s\n", printer.Error().c_str());
  }
  // Tested before the outcome because a stop request reaches the viewer as kNoMoreKeys, just as
  // ended input does.
  if (stop.Requested()) catalog::EndBySignal(stop.Signal());
  switch (outcome) {
    case catalog::Viewer::Outcome::kLeft:
      return 0;
    case catalog::Viewer::Outcome::kInputEnded:
      std::fprintf(stderr, "keltar-catalog: the keyboard input has ended\n");
      return 1;
    case catalog::Viewer::Outcome::kPrintFailed:
      return 1;
  }
  return 1;
}
