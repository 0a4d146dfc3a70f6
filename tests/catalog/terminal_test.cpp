// The real program in a real terminal: tmux runs it in a detached session,
// the test sends keys and reads the pane back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "content.h"
#include "cp437.h"
#include "document.h"

namespace catalog {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Utf8(std::string_view cp437) {
  std::string out;
  for (char c : cp437) {
    const char32_t u = UnicodeFromCp437(static_cast<unsigned char>(c));
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One tmux server of its own, running the catalog in a shell script that
// afterwards reports the exit status and the terminal's line discipline.
class CatalogTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is missing";
    std::string pattern = (fs::temp_directory_path() / "catalog-tmux-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    printer_ = dir_ / "printout.prn";
    std::ofstream(printer_).close();
  }

  void TearDown() override {
    Stop();
    if (!dir_.empty()) fs::remove_all(dir_);  // the sockets too
  }

  // Every run gets a server of its own: a server that was just told to stop
  // may still be going away.
  void Start(int width, int height) {
    Stop();
    socket_ = (dir_ / ("tmux-" + std::to_string(++runs_))).string();
    const fs::path script = dir_ / "run.sh";
    std::ofstream(script)
        << "trap : INT\n"  // Ctrl+C reaches the whole foreground group; the report must follow
        << "sh -c 'echo $$ > \"$1\"; exec env TERM=tmux-256color LANG=C.UTF-8 "
           "CATALOG_PRINTER=\"$2\" \"$3\"' sh "
        << Quoted((dir_ / "pid").string()) << " " << Quoted(printer_.string()) << " "
        << Quoted(CATALOG_BINARY) << "\n"
        << "echo \"EXIT $?\"\n"
        << "echo \"TTY $(stty -a | tr ' ;' '\\n\\n' | grep -x -E -- '-?(icanon|echo)' | "
           "tr '\\n' ' ')\"\n"
        << "sleep 600\n";
    Tmux("new-session -d -x " + std::to_string(width) + " -y " + std::to_string(height) + " " +
         Quoted("sh " + Quoted(script.string())));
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
    for (auto deadline = std::chrono::steady_clock::now() + 15s;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(50ms)) {
      const std::vector<std::string> rows = Pane();
      for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
        if ((row == 0 || r == row) && rows[r - 1].find(text) != std::string::npos) return true;
      }
    }
    ADD_FAILURE() << "never shown: " << text << "\n" << Tmux("capture-pane -p");
    return false;
  }

  std::string Flag(const std::string& name) {
    return WithoutTrailingBlanks(Tmux("display-message -p '#{" + name + "}'").substr(0, 1));
  }

  void ExpectTerminalRestored(const std::string& exit_line) {
    ASSERT_TRUE(WaitFor(exit_line));
    EXPECT_TRUE(WaitFor("TTY icanon echo"));
    EXPECT_EQ(Flag("cursor_flag"), "1");
    EXPECT_EQ(Flag("alternate_on"), "0");
  }

  fs::path dir_;
  fs::path printer_;
  std::string socket_;
  int runs_ = 0;
};

TEST_F(CatalogTerminal, ShowsScrollsJumpsPrintsAndLeaves) {
  Document document;
  BuildCatalog(document);

  Start(80, 25);
  ASSERT_TRUE(WaitFor(Utf8(TitleLine()).substr(0, 30), 1));
  EXPECT_EQ(Row(24), WithoutTrailingBlanks(std::string(HelpLine())));
  EXPECT_EQ(Row(3), WithoutTrailingBlanks(Utf8(document.Text(2))));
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
  EXPECT_TRUE(WaitFor(WithoutTrailingBlanks(Utf8(document.Text(3))), 3));
  Keys("Up");
  EXPECT_TRUE(WaitFor(WithoutTrailingBlanks(Utf8(document.Text(2))), 3));

  Keys("F7");
  ASSERT_TRUE(WaitFor("Ordering via CompuServe"));
  std::string top_edge = "┌";
  for (int i = 0; i < 50; ++i) top_edge += "─";
  EXPECT_NE(Row(8).find(top_edge + "┐"), std::string::npos) << Row(8);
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

  Keys("p");
  std::string expected;
  for (int n = 1; n <= document.LineCount(); ++n) {
    expected += std::string(document.Text(n)) + "\r\n";
  }
  for (int i = 0; i < 200 && Contents(printer_).size() < expected.size(); ++i) {
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(Contents(printer_), expected);

  Keys("Escape");
  ExpectTerminalRestored("EXIT 0");
}

TEST_F(CatalogTerminal, MissingPrinterIsReportedAndEscThenLeaves) {
  fs::remove(printer_);
  Start(80, 25);
  ASSERT_TRUE(WaitFor("Use ARROW KEYS", 24));
  Keys("p");
  ASSERT_TRUE(WaitFor("Sorry, printer not ready. Please check cables and try again.", 24));
  Keys("Escape");
  ExpectTerminalRestored("EXIT 0");
  EXPECT_FALSE(fs::exists(printer_));
}

TEST_F(CatalogTerminal, SignalsRestoreTheTerminal) {
  struct Case {
    const char* what;
    bool control_c;
    const char* exit_line;
  };
  const Case cases[] = {{"SIGTERM", false, "EXIT 143"}, {"Ctrl+C", true, "EXIT 130"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir_ / "pid");
    Start(80, 25);
    ASSERT_TRUE(WaitFor("Use ARROW KEYS", 24));
    if (c.control_c) {
      Keys("C-c");
    } else {
      const pid_t pid = std::stoi(Contents(dir_ / "pid"));
      ASSERT_EQ(kill(pid, SIGTERM), 0);
    }
    ExpectTerminalRestored(c.exit_line);
  }
}

TEST_F(CatalogTerminal, SmallTerminalGetsAOneLineMessage) {
  Start(70, 20);
  ASSERT_TRUE(WaitFor("catalog: needs a terminal of at least 80 x 25 characters"));
  ExpectTerminalRestored("EXIT 1");

  // Shrinking while running: a notice until the terminal is big enough again.
  Start(80, 25);
  ASSERT_TRUE(WaitFor("Use ARROW KEYS", 24));
  Tmux("resize-window -x 60 -y 20");
  ASSERT_TRUE(WaitFor("catalog: please make the terminal at least 80 x 25", 1));
  EXPECT_EQ(Pane().size() > 1 ? Pane()[1] : "", "");
  Keys("p");  // not acted on while nothing can be seen
  Tmux("resize-window -x 80 -y 25");
  ASSERT_TRUE(WaitFor("TORVAX SOFTWARE", 1));
  EXPECT_TRUE(WaitFor("Use ARROW KEYS", 24));
  EXPECT_EQ(Contents(printer_), "");
  Keys("Escape");
  ExpectTerminalRestored("EXIT 0");
}

}  // namespace
}  // namespace catalog
