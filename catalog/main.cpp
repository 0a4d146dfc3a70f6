// catalog: shows the built-in dealer and price catalog of Torvax Software on
// the terminal, scrolls it, jumps to its regions and prints it.
//
// The printer is the device or file named by CATALOG_PRINTER, /dev/lp0 when
// that is unset or empty. Exit status 0 after Esc; 1 when the terminal cannot
// be used or a printout fails; after Ctrl+C, SIGTERM, SIGHUP or SIGQUIT the
// terminal is restored and the program ends by that signal.

#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>

#include "content.h"
#include "document.h"
#include "ncurses_screen.h"
#include "printer.h"
#include "viewer.h"

namespace {

volatile std::sig_atomic_t g_stop_signal = 0;

extern "C" void OnStopSignal(int signal_number) {
  g_stop_signal = signal_number;
}

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The handlers only note the signal; the key loop and the printer see it,
// return, and the terminal is restored before the program ends. They do not
// restart system calls, so a wait for a key or a write is cut short.
void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (int signal_number : kStopSignals) sigaction(signal_number, &action, nullptr);
  // A printer pipe whose reader went away gives a write error, not an end.
  std::signal(SIGPIPE, SIG_IGN);
}

int EndBySignal(int signal_number) {
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
  return 128 + signal_number;
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");

  catalog::Document document;
  catalog::BuildCatalog(document);

  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "catalog: needs a terminal for its input and output\n");
    return 1;
  }

  InstallSignalHandlers();
  catalog::NcursesScreen terminal(&g_stop_signal);
  try {
    std::string error;
    if (!terminal.Open(&error)) {
      std::fprintf(stderr, "catalog: %s\n", error.c_str());
      return 1;
    }
    catalog::FilePrinter printer(catalog::FilePrinter::PathFromEnvironment(),
                                 [] { return g_stop_signal != 0; });
    catalog::Viewer viewer(document, terminal, terminal, printer);
    viewer.Start();
    const catalog::Viewer::Outcome outcome = viewer.Run();
    terminal.Close();

    if (g_stop_signal != 0) return EndBySignal(g_stop_signal);
    switch (outcome) {
      case catalog::Viewer::Outcome::kLeft:
        return 0;
      case catalog::Viewer::Outcome::kInputEnded:
        std::fprintf(stderr, "catalog: the keyboard input has ended\n");
        return 1;
      case catalog::Viewer::Outcome::kPrintFailed:
        std::fprintf(stderr, "catalog: the catalog could not be printed: %s\n",
                     viewer.PrintError().c_str());
        return 1;
    }
    return 1;
  } catch (const std::exception& e) {
    terminal.Close();
    std::fprintf(stderr, "catalog: %s\n", e.what());
    return 1;
  }
}
