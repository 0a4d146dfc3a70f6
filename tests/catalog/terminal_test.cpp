// The real program in a real terminal: tmux runs it in a detached session,
// the test sends keys and reads the pane back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/types.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "content.h"
#include "cp437.h"
#include "document.h"
#include "test_support.h"

namespace catalog {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using testing::Contents;
using testing::Quoted;

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Polls `done` until it holds, for at most 15 seconds.
bool Eventually(const std::function<bool()>& done) {
  for (auto deadline = std::chrono::steady_clock::now() + 15s;
       std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(20ms)) {
    if (done()) return true;
  }
  return done();
}

// The colours in which a row captured with its escape sequences shows the
// first character of `text`: the foreground's and the background's codes.
std::pair<std::string, std::string> ColoursAt(const std::string& row, std::string_view text) {
  std::string foreground;
  std::string background;
  const std::size_t end = row.find(text);
  for (std::size_t at = row.find("\x1b["); at < end; at = row.find("\x1b[", at + 1)) {
    const std::size_t final = row.find('m', at);
    if (final == std::string::npos || final > end) break;
    std::istringstream parameters(row.substr(at + 2, final - at - 2));
    std::vector<std::string> codes;
    for (std::string code; std::getline(parameters, code, ';');) codes.push_back(code);
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const int code = codes[i].empty() ? 0 : std::stoi(codes[i]);
      std::string* target =
          (code >= 40 && code <= 49) || (code >= 100 && code <= 107) ? &background : &foreground;
      if (code == 0) {
        foreground.clear();
        background.clear();
      } else if ((code == 38 || code == 48) && i + 2 < codes.size()) {
        *target = codes[i] + ";" + codes[i + 1] + ";" + codes[i + 2];
        i += 2;
      } else {
        *target = codes[i];
      }
    }
  }
  return {foreground, background};
}

// How the program is started.
struct Setting {
  int width = 80;
  int height = 25;
  std::optional<std::string> term = "tmux-256color";  // nullopt: unset
  std::string lang = "C.UTF-8";
  std::optional<std::string> printer;  // CATALOG_PRINTER; nullopt: unset
  std::string encoding;                // CATALOG_PRINTER_ENCODING
  std::optional<std::string> path;     // PATH; nullopt: as it is

  Setting& Size(int w, int h) {
    width = w;
    height = h;
    return *this;
  }
  Setting& Term(std::optional<std::string> value) {
    term = std::move(value);
    return *this;
  }
  Setting& Lang(std::string value) {
    lang = std::move(value);
    return *this;
  }
  Setting& Printer(std::string value, std::string printer_encoding = "") {
    printer = std::move(value);
    encoding = std::move(printer_encoding);
    return *this;
  }
  Setting& Path(std::string value) {
    path = std::move(value);
    return *this;
  }
};

// One tmux server of its own, running the catalog in a shell script that
// afterwards reports the exit status, the terminal's line discipline and any
// bytes of keys left for the shell.
class CatalogTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is missing";
    std::string pattern = (fs::temp_directory_path() / "catalog-tmux-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    printer_ = dir_ / "printout.prn";
    BuildCatalog(document_);
    for (int n = 1; n <= document_.LineCount(); ++n) {
      printout_ += std::string(document_.Text(n)) + "\r\n";
    }
  }

  void TearDown() override {
    Stop();
    if (!dir_.empty()) fs::remove_all(dir_);  // the sockets too
  }

  // Every run gets a server of its own: a server that was just told to stop
  // may still be going away.
  void Start(const Setting& run) {
    Stop();
    socket_ = (dir_ / ("tmux-" + std::to_string(++runs_))).string();
    fs::remove(dir_ / "pid");
    // env takes the variables to remove before those to set.
    std::string environment = run.term ? "" : "-u TERM ";
    if (!run.printer) environment += "-u CATALOG_PRINTER ";
    if (run.term) environment += "TERM=" + Quoted(*run.term) + " ";
    if (run.printer) environment += "CATALOG_PRINTER=" + Quoted(*run.printer) + " ";
    environment += "LANG=" + run.lang + " LC_ALL=" + run.lang;
    environment += " CATALOG_PRINTER_ENCODING=" + Quoted(run.encoding);
    if (run.path) environment += " PATH=" + Quoted(*run.path);
    const fs::path script = dir_ / "run.sh";
    std::ofstream(script)
        << "trap : INT\n"  // Ctrl+C reaches the whole foreground group; the report must follow
        << "sh -c 'echo $$ > \"$1\"; shift; exec \"$@\"' sh " << Quoted((dir_ / "pid").string())
        << " env " << environment << " " << Quoted(CATALOG_BINARY) << " 2> "
        << Quoted((dir_ / "stderr").string()) << "\n"
        << "echo \"EXIT $?\"\n"
        << "echo \"TTY $(stty -a | tr ' ;' '\\n\\n' | grep -x -E -- '-?(icanon|echo)' | "
           "tr '\\n' ' ')\"\n"
        << "stty -icanon min 0 time 3\n"
        << "echo \"LEAK [$(dd bs=64 count=1 2>/dev/null | od -An -tx1 | tr -d ' \\n')]\"\n"
        << "stty icanon\n"
        << "sleep 600\n";
    Tmux("new-session -d -x " + std::to_string(run.width) + " -y " + std::to_string(run.height) +
         " " + Quoted("sh " + Quoted(script.string())));
  }

  std::string Tmux(const std::string& arguments) {
    const std::string command =
        "tmux -S " + Quoted(socket_) + " -f /dev/null " + arguments + " 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[4096];
      std::size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
      pclose(pipe);
    }
    return output;
  }

  void Stop() {
    if (!socket_.empty()) Tmux("kill-server");
    socket_.clear();
  }

  void Keys(const std::string& keys) { Tmux("send-keys " + keys); }

  std::vector<std::string> Pane(bool with_colours = false) {
    std::istringstream text(Tmux(with_colours ? "capture-pane -p -e" : "capture-pane -p"));
    std::vector<std::string> rows;
    for (std::string row; std::getline(text, row);) rows.push_back(WithoutTrailingBlanks(row));
    return rows;
  }

  std::string Row(int row) {
    const std::vector<std::string> rows = Pane();
    return row <= static_cast<int>(rows.size()) ? rows[row - 1] : "";
  }

  // Waits until the pane shows `text` somewhere, or on `row` when given.
  bool WaitFor(const std::string& text, int row = 0) {
    const bool shown = Eventually([&] {
      const std::vector<std::string> rows = Pane();
      for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
        if ((row == 0 || r == row) && rows[r - 1].find(text) != std::string::npos) return true;
      }
      return false;
    });
    if (!shown) ADD_FAILURE() << "never shown: " << text << "\n" << Tmux("capture-pane -p");
    return shown;
  }

  // Waits until `row` reads exactly `text`, trailing blanks aside.
  bool WaitForRow(int row, const std::string& text) {
    const bool shown = Eventually([&] { return Row(row) == WithoutTrailingBlanks(text); });
    if (!shown)
      ADD_FAILURE() << "row " << row << " never read: " << text << "\n" << Pane()[row - 1];
    return shown;
  }

  // Catalog line n as the pane shows it in a UTF-8 locale.
  std::string Shown(int n) { return WithoutTrailingBlanks(Utf8FromCp437(document_.Text(n))); }

  std::string Flag(const std::string& name) {
    return WithoutTrailingBlanks(Tmux("display-message -p '#{" + name + "}'").substr(0, 1));
  }

  pid_t CatalogPid() {
    EXPECT_TRUE(Eventually([&] { return !Contents(dir_ / "pid").empty(); }));
    return std::stoi(Contents(dir_ / "pid"));
  }

  // The program has ended with `exit_line`, and left the terminal as it found
  // it: line discipline, cursor, normal screen, no bytes of keys for the shell.
  void ExpectTerminalRestored(const std::string& exit_line) {
    ASSERT_TRUE(WaitFor(exit_line));
    EXPECT_TRUE(WaitFor("TTY icanon echo"));
    EXPECT_EQ(Flag("cursor_flag"), "1");
    EXPECT_EQ(Flag("alternate_on"), "0");
    ASSERT_TRUE(WaitFor("LEAK ["));
    for (const std::string& row : Pane()) {
      if (row.starts_with("LEAK [")) {
        EXPECT_EQ(row, "LEAK []");
      }
    }
  }

  std::string Stderr() { return Contents(dir_ / "stderr"); }

  bool MenuGone() {
    return Eventually([&] { return Row(9).find("Deutschland") == std::string::npos; });
  }

  fs::path dir_;
  fs::path printer_;
  Document document_;
  std::string printout_;  // the catalog as a printer takes it
  std::string socket_;
  int runs_ = 0;
};

TEST_F(CatalogTerminal, ShowsScrollsJumpsAndLeaves) {
  Start(Setting());
  ASSERT_TRUE(WaitFor(Utf8FromCp437(TitleLine()).substr(0, 30), 1));
  EXPECT_EQ(Row(24), WithoutTrailingBlanks(std::string(HelpLine())));
  EXPECT_EQ(Row(3), Shown(2));
  EXPECT_EQ(Flag("cursor_flag"), "0");
  EXPECT_EQ(Flag("alternate_on"), "1");

  // Colours in PC order, the viewer's shades as the nearest of 256 colours:
  // black on light grey, body text light blue-grey, the top banner rows red.
  const std::vector<std::string> coloured = Pane(true);
  ASSERT_GE(coloured.size(), 15u);
  EXPECT_NE(coloured[0].find("\x1b[30m\x1b[47m"), std::string::npos) << coloured[0];
  EXPECT_NE(coloured[2].find("38;5;196m"), std::string::npos) << coloured[2];
  EXPECT_NE(coloured[14].find("38;5;68m"), std::string::npos) << coloured[14];

  Keys("P");  // a typed P scrolls like the down arrow
  EXPECT_TRUE(WaitForRow(3, Shown(3)));
  Keys("Up");
  EXPECT_TRUE(WaitForRow(3, Shown(2)));

  Keys("F7");
  ASSERT_TRUE(WaitFor("Ordering via CompuServe"));
  std::string top_edge = "┌";
  for (int i = 0; i < 50; ++i) top_edge += "─";
  EXPECT_NE(Row(8).find(top_edge + "┐"), std::string::npos) << Row(8);
  const auto frame = ColoursAt(Pane(true)[7], "┌");
  Keys("Down Down Down Down Down Enter");
  ASSERT_TRUE(WaitFor("ORDERING VIA", 2));
  EXPECT_EQ(Row(23), "");
  // Rules light cyan (PC 11) around white words (PC 15), the e-mail address
  // yellow (PC 14): in terminal order 14, 15 and 11.
  const std::vector<std::string> region = Pane(true);
  ASSERT_GE(region.size(), 20u);
  EXPECT_NE(region[1].find("\x1b[96m"), std::string::npos) << region[1];
  EXPECT_NE(region[1].find("\x1b[97m"), std::string::npos) << region[1];
  bool yellow_address = false;
  for (const std::string& row : region) {
    if (row.find("\x1b[93mdealers@torvax.example") != std::string::npos) yellow_address = true;
  }
  EXPECT_TRUE(yellow_address);

  // After Esc with the last region chosen, the frame comes back in the
  // colours of its first opening, not black on black.
  Keys("F7");
  ASSERT_TRUE(WaitFor("Ordering via CompuServe"));
  Keys("Escape");
  ASSERT_TRUE(MenuGone());
  Keys("F7");
  ASSERT_TRUE(WaitFor("Ordering via CompuServe"));
  EXPECT_EQ(ColoursAt(Pane(true)[7], "┌"), frame);
  EXPECT_NE(frame.first, "30");
  Keys("Escape");
  ASSERT_TRUE(MenuGone());

  Keys("Escape");
  ExpectTerminalRestored("EXIT 0");
}

TEST_F(CatalogTerminal, PrintoutReachesFilesCommandsAndLp) {
  const fs::path existing = dir_ / "existing.prn";
  std::ofstream(existing) << std::string(100000, '#');
  const fs::path bin = dir_ / "bin";
  fs::create_directory(bin);
  std::ofstream(bin / "lp") << "#!/bin/sh\ncat > " << Quoted(printer_.string())
                            << "\necho request id is lp-7\n";
  fs::permissions(bin / "lp", fs::perms::owner_all);

  struct Case {
    const char* what;
    Setting run;
    fs::path output;
    std::string note;
  };
  const Case cases[] = {
      {"a new file", Setting().Printer(printer_.string()), printer_,
       "Printout written to " + printer_.string()},
      {"an existing file", Setting().Printer(existing.string()), existing,
       "Printout written to " + existing.string()},
      {"a command", Setting().Printer("|cat > " + Quoted(printer_.string())), printer_,
       "Printout piped into: cat > " + Quoted(printer_.string())},
      {"lp without a setting", Setting().Path(bin.string() + ":/usr/bin:/bin"), printer_,
       "Printout sent to lp: request id is lp-7"},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.run.printer && fs::exists("/dev/lp0")) continue;  // a real printer port goes first
    fs::remove(printer_);
    Start(c.run);
    ASSERT_TRUE(WaitFor("Use ARROW KEYS", 24));
    Keys("p");
    ASSERT_TRUE(WaitForRow(25, " " + c.note));
    EXPECT_EQ(Contents(c.output), printout_);
    EXPECT_EQ(Row(24), WithoutTrailingBlanks(std::string(HelpLine())));
    if (first) {  // the note goes after two seconds
      const auto shown = std::chrono::steady_clock::now();
      EXPECT_TRUE(WaitForRow(25, ""));
      EXPECT_GT(std::chrono::steady_clock::now() - shown, 1500ms);
      first = false;
    }
    Keys("Escape");
    ExpectTerminalRestored("EXIT 0");
    EXPECT_EQ(Stderr(), "");
  }
}

TEST_F(CatalogTerminal, PrinterThatIsNotReadyIsExplainedAtTheEnd) {
  const std::string missing = (dir_ / "no-such-dir" / "lp").string();
  struct Case {
    const char* what;
    Setting run;
    std::string report;
  };
  const Case cases[] = {
      {"a path in a missing directory", Setting().Printer(missing),
       "keltar-catalog: printer not ready: " + missing + ": No such file or directory\n"},
      // No lp on this PATH; the catalog itself is started by its full name.
      {"nothing set, no /dev/lp0 and no lp", Setting().Path("/nonexistent"),
       "keltar-catalog: printer not ready: /dev/lp0: No such file or directory, and there is no lp "
       "command; set CATALOG_PRINTER\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.run.printer && fs::exists("/dev/lp0")) continue;  // a real printer port: nothing to show
    Start(c.run);
    ASSERT_TRUE(WaitFor("Use ARROW KEYS", 24));
    Keys("p");
    ASSERT_TRUE(WaitFor("Sorry, printer not ready. Please check cables and try again.", 24));
    Keys("Escape");  // acted on at once
    ExpectTerminalRestored("EXIT 0");
    EXPECT_EQ(Stderr(), c.report);
  }
  EXPECT_FALSE(fs::exists(dir_ / "no-such-dir"));
}

// A printout that waits (a print command that takes 100 s): row 25 says so
// and how to cancel; Esc cancels it at once, the command is ended, the page
// is usable, nothing is reported at the end and the terminal comes back
// whole.
TEST_F(CatalogTerminal, EscCancelsAPrintoutThatWaits) {
  const fs::path command_pid = dir_ / "command-pid";
  Start(Setting().Printer("|echo $$ > " + Quoted(command_pid.string()) + "; exec sleep 100"));
  ASSERT_TRUE(WaitFor("Use ARROW KEYS", 24));
  Keys("p");
  ASSERT_TRUE(WaitFor("Waiting for the printer... Press ESC to cancel the printout.", 25));
  // (printer_test times the cancel itself; here tmux's looks add to it)
  const auto esc = std::chrono::steady_clock::now();
  Keys("Escape");
  ASSERT_TRUE(WaitFor("Printout cancelled.", 25));
  // Long before the command's 100 s (a loaded machine's tmux may be slow).
  EXPECT_LT(std::chrono::steady_clock::now() - esc, std::chrono::seconds(10));
  ASSERT_TRUE(fs::exists(command_pid));
  EXPECT_NE(kill(std::stoi(Contents(command_pid)), 0), 0) << "the print command still runs";
  EXPECT_TRUE(WaitFor("Use ARROW KEYS", 24));
  Keys("Escape");
  ExpectTerminalRestored("EXIT 0");
  EXPECT_EQ(Stderr(), "");
}

// Keys that send sequences the viewer has no use for change nothing and do
// not end it; the page keys work whatever the terminal description knows of
// them.
TEST_F(CatalogTerminal, KeysAreReadWholeUnderSeveralTerminalTypes) {
  const int last_top = document_.LineCount() - 20;
  for (const char* term : {"tmux-256color", "xterm-256color", "vt100"}) {
    SCOPED_TRACE(term);
    Start(Setting().Term(term));
    ASSERT_TRUE(WaitFor("Use ARROW KEYS", 24));
    Keys("M-x C-Home M-Up F1 F12 M-[ Down");
    ASSERT_TRUE(WaitForRow(2, Shown(2)));
    EXPECT_EQ(Row(24), WithoutTrailingBlanks(std::string(HelpLine())));
    Keys("NPage");
    EXPECT_TRUE(WaitForRow(2, Shown(2 + 22)));
    Keys("End");
    EXPECT_TRUE(WaitForRow(2, Shown(last_top)));
    Keys("PPage");
    EXPECT_TRUE(WaitForRow(2, Shown(last_top - 22)));
    Keys("Home");
    EXPECT_TRUE(WaitForRow(2, Shown(1)));
    Keys("Escape");
    ExpectTerminalRestored("EXIT 0");
  }
}

TEST_F(CatalogTerminal, TerminalOf80By24ShowsTheNoteInPlaceOfTheHelpLine) {
  Start(Setting().Size(80, 24).Printer(printer_.string()));
  ASSERT_TRUE(WaitFor("Use ARROW KEYS", 24));
  EXPECT_TRUE(WaitFor("TORVAX SOFTWARE", 1));
  EXPECT_EQ(Row(23), Shown(22));
  Keys("p");
  ASSERT_TRUE(WaitForRow(24, " Printout written to " + printer_.string()));
  EXPECT_EQ(Contents(printer_), printout_);
  EXPECT_TRUE(WaitForRow(24, std::string(HelpLine())));
  Keys("Escape");
  ExpectTerminalRestored("EXIT 0");
}

TEST_F(CatalogTerminal, SmallTerminalGetsAOneLineMessage) {
  Start(Setting().Size(79, 24));
  ExpectTerminalRestored("EXIT 1");
  EXPECT_EQ(
      Stderr(),
      "keltar-catalog: needs a terminal of at least 80 x 24 characters; this one has 79 x 24\n");

  // Shrinking while running: a notice until the terminal is big enough again.
  Start(Setting().Printer(printer_.string()));
  ASSERT_TRUE(WaitFor("Use ARROW KEYS", 24));
  Tmux("resize-window -x 60 -y 20");
  ASSERT_TRUE(WaitFor("keltar-catalog: please make the terminal at least 80 x 24", 1));
  EXPECT_EQ(Pane().size() > 1 ? Pane()[1] : "", "");
  Keys("p");  // not acted on while nothing can be seen
  Tmux("resize-window -x 80 -y 25");
  ASSERT_TRUE(WaitFor("TORVAX SOFTWARE", 1));
  EXPECT_TRUE(WaitFor("Use ARROW KEYS", 24));
  EXPECT_FALSE(fs::exists(printer_));
  Keys("Escape");
  ExpectTerminalRestored("EXIT 0");
}

TEST_F(CatalogTerminal, TerminalsThatCannotShowItAreRefusedInOneLine) {
  struct Case {
    std::optional<std::string> term;
    std::string message;
  };
  const Case cases[] = {
      {"dumb",
       "keltar-catalog: the terminal type \"dumb\" cannot place the cursor; run keltar-catalog in "
       "a full-screen "
       "terminal\n"},
      {"no-such-terminal",
       "keltar-catalog: the terminal type \"no-such-terminal\" is not known here\n"},
      {std::nullopt, "keltar-catalog: TERM is not set; it names the type of terminal to draw on\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term.value_or("unset"));
    Start(Setting().Term(c.term));
    ASSERT_TRUE(WaitFor("EXIT 1"));
    EXPECT_EQ(Stderr(), c.message);
    EXPECT_EQ(Row(1), "EXIT 1");  // nothing was drawn before the refusal
    ExpectTerminalRestored("EXIT 1");
  }
}

// In the C locale the terminal can show ASCII only: the line drawing comes
// from the terminal's own character set, the rest as the nearest ASCII.
TEST_F(CatalogTerminal, LocaleWithoutUnicodeShowsTheNearestAscii) {
  Start(Setting().Lang("C"));
  ASSERT_TRUE(WaitFor("Use ARROW KEYS", 24));
  EXPECT_TRUE(WaitFor(" TORVAX SOFTWARE  .  KELTAR I Dealer and Price Catalog  .  Edition", 1));
  Keys("F7");
  ASSERT_TRUE(WaitFor("Deutschland, Osterreich, Schweiz"));
  Keys("Enter");
  ASSERT_TRUE(WaitForRow(2, " " + std::string(77, '-')));
  EXPECT_EQ(Row(3), "                    DEUTSCHLAND  .  OSTERREICH  .  SCHWEIZ");
  EXPECT_TRUE(
      WaitFor("Kunden in Deutschland, Osterreich und der Schweiz bestellen direkt bei uns:"));
  for (const std::string& row : Pane()) EXPECT_EQ(row.find('?'), std::string::npos) << row;
  Keys("Escape");
  ExpectTerminalRestored("EXIT 0");
}

TEST_F(CatalogTerminal, SignalsRestoreTheTerminalAlsoWhilePrinting) {
  // A terminal device that nobody reads stands in for a printer that stopped.
  const testing::PseudoTerminal terminal = testing::OpenPseudoTerminal();
  ASSERT_GE(terminal.master, 0);
  const int master = terminal.master;
  const std::string& stalled = terminal.device;
  const fs::path command_pid = dir_ / "command-pid";
  const std::string never_ends = "|echo $$ > " + Quoted(command_pid.string()) + "; exec sleep 600";

  struct Case {
    const char* what;
    std::optional<std::string> printer;  // printing into it, when set
    bool control_c;
    const char* exit_line;
  };
  const Case cases[] = {
      {"SIGTERM", std::nullopt, false, "EXIT 143"},
      {"Ctrl+C", std::nullopt, true, "EXIT 130"},
      {"SIGTERM while a device takes no more", stalled, false, "EXIT 143"},
      {"Ctrl+C while a device takes no more", stalled, true, "EXIT 130"},
      {"SIGTERM while a print command never ends", never_ends, false, "EXIT 143"},
      {"Ctrl+C while a print command never ends", never_ends, true, "EXIT 130"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(command_pid);
    // UTF-8 makes the printout larger than what the device holds.
    Start(Setting().Printer(c.printer.value_or(printer_.string()), "utf-8"));
    ASSERT_TRUE(WaitFor("Use ARROW KEYS", 24));
    const pid_t pid = CatalogPid();
    if (c.printer) {
      Keys("p");
      // Printing has begun: bytes on the device, or the command running.
      ASSERT_TRUE(Eventually([&] {
        int queued = 0;
        return (ioctl(master, FIONREAD, &queued) == 0 && queued > 0) || fs::exists(command_pid);
      }));
    }
    if (c.control_c) {
      Keys("C-c");
    } else {
      ASSERT_EQ(kill(pid, SIGTERM), 0);
    }
    ExpectTerminalRestored(c.exit_line);
    if (c.printer) {
      EXPECT_NE(Stderr().find("keltar-catalog: the catalog could not be printed: "),
                std::string::npos)
          << Stderr();
      EXPECT_NE(Stderr().find(": interrupted"), std::string::npos) << Stderr();
    }
    if (fs::exists(command_pid)) {
      EXPECT_NE(kill(std::stoi(Contents(command_pid)), 0), 0) << "the print command still runs";
    }
    tcflush(master, TCIOFLUSH);  // the device is empty again for the next case
  }
  close(master);
}

// Without tmux: the command line.
TEST(CatalogCommandLine, HelpVersionAndUsage) {
  const fs::path out = fs::temp_directory_path() / ("catalog-help-" + std::to_string(getpid()));
  const auto run = [&](const std::string& arguments) {
    const std::string command = std::string("'") + CATALOG_BINARY + "' " + arguments + " >'" +
                                out.string() + ".out' 2>'" + out.string() + ".err' </dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run("--help"), 0);
  const std::string help = Contents(out.string() + ".out");
  for (const char* text :
       {"Up, Down", "Page Up, Page Down", "Home, End", "F7", "p ", "Esc", "CATALOG_PRINTER=PATH",
        "CATALOG_PRINTER='|CMD'", "lp", "CATALOG_PRINTER_ENCODING"}) {
    EXPECT_NE(help.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(Contents(out.string() + ".err"), "");
  EXPECT_EQ(run("-h"), 0);
  EXPECT_EQ(Contents(out.string() + ".out"), help);

  EXPECT_EQ(run("--version"), 0);
  EXPECT_EQ(Contents(out.string() + ".out"), "keltar-catalog " CATALOG_VERSION "\n");
  EXPECT_EQ(Contents(out.string() + ".err"), "");

  // One line of what was wrong and where to read more.
  const struct {
    const char* arguments;
    const char* wrong;
  } mistakes[] = {{"file.txt", "file.txt"}, {"--help extra", "extra"}, {"--version -v", "-v"}};
  for (const auto& m : mistakes) {
    SCOPED_TRACE(m.arguments);
    EXPECT_EQ(run(m.arguments), 2);
    EXPECT_EQ(Contents(out.string() + ".out"), "");
    EXPECT_EQ(Contents(out.string() + ".err"), std::string("keltar-catalog: unknown argument '") +
                                                   m.wrong + "'\ntry keltar-catalog --help\n");
  }
  fs::remove(out.string() + ".out");
  fs::remove(out.string() + ".err");
}

}  // namespace
}  // namespace catalog
