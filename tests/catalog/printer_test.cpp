#include "printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "content.h"
#include "cp437.h"
#include "document.h"
#include "memory_screen.h"
#include "stop_request.h"
#include "test_support.h"
#include "viewer.h"

namespace catalog {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Replaces what the file held. The temporary stream is closed at the end of the statement, so the
// contents can be read as soon as this returns.
void Write(const fs::path& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

using testing::Contents;
using testing::Quoted;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
 public:
  // Keeps the pointer to the name, not a copy, so the name must outlive the object; string
  // literals do.
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer that getenv
    // returned.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      // A variable that was not set before is removed again, not left behind as an empty one.
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// GoogleTest constructs the fixture anew for each test, so no test sees another's directory or
// files.
class CatalogPrinter : public ::testing::Test {
 protected:
  // The program ignores SIGPIPE, so that a printer that goes away gives a
  // write error; so does the test.
  CatalogPrinter() : previous_sigpipe_(std::signal(SIGPIPE, SIG_IGN)) {
    // mkdtemp replaces the X's in place, so it needs a writable string, and dir_ can be taken from
    // it only afterwards.
    std::string pattern = (fs::temp_directory_path() / "catalog-printer-XXXXXX").string();
    // ASSERT macros return from the function and cannot be used in a constructor, hence
    // ADD_FAILURE.
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary directory";
    dir_ = pattern;
    BuildCatalog(document_);
    for (int n = 1; n <= document_.LineCount(); ++n) lines_.emplace_back(document_.Text(n));
    // One catalog line becomes its CP437 bytes plus CR LF in one string, and its UTF-8 form plus a
    // bare LF in the other.
    for (const std::string& line : lines_) {
      cp437_ += line + "\r\n";
      utf8_ += Utf8FromCp437(line) + "\n";
    }
  }
  ~CatalogPrinter() override {
    fs::remove_all(dir_);
    std::signal(SIGPIPE, previous_sigpipe_);
  }

  // Settings whose default device does not exist.
  PrinterSettings Settings(const std::string& printer, const std::string& encoding = "") const {
    PrinterSettings settings;
    settings.printer = printer;
    settings.encoding = encoding;
    // Keeps a real /dev/lp0 on the test machine out of play: with an empty printer setting, the
    // search goes on to the lp command.
    settings.default_device = (dir_ / "no-lp0").string();
    return settings;
  }

  // A stand-in for lp in a directory of its own, which copies its input to `output`.
  std::string StandInLp(const fs::path& output) const {
    const fs::path bin = dir_ / "bin";
    fs::create_directories(bin);
    Write(bin / "lp",
          "#!/bin/sh\ncat > " + Quoted(output.string()) + "\necho request id is lp-7\n");
    // A file written through a stream is not executable, and a PATH search would pass it over.
    fs::permissions(bin / "lp", fs::perms::owner_all);
    return bin.string();
  }

  void (*previous_sigpipe_)(int);
  fs::path dir_;
  Document document_;
  std::vector<std::string> lines_;
  std::string cp437_;  // the printout as a printer takes it
  std::string utf8_;   // and as UTF-8 with LF
};

TEST_F(CatalogPrinter, PrintoutReachesFilesCommandsAndLp) {
  const fs::path existing = dir_ / "existing.prn";
  // If the file were not truncated, the rest of the '#' characters would follow the new printout
  // and the comparison would fail.
  Write(existing, std::string(100000, '#'));  // an older, longer printout
  const fs::path out = dir_ / "out.prn";
  struct Case {
    const char* what;
    std::string printer;
    std::string encoding;
    std::string path_prefix;  // before PATH, when set
    fs::path output;
    // Refers to the fixture's cp437_ or utf8_, which outlive the table.
    const std::string& expected;
    std::string receipt;
  };
  const Case cases[] = {
      {"a new file", (dir_ / "new.prn").string(), "", "", dir_ / "new.prn", cp437_,
       "Printout written to " + (dir_ / "new.prn").string()},
      {"an existing file", existing.string(), "", "", existing, cp437_,
       "Printout written to " + existing.string()},
      {"a file in UTF-8", out.string(), "UTF-8", "", out, utf8_, "Printout written to "},
      {"a command", "|cat > " + Quoted(out.string()), "", "", out, cp437_,
       "Printout piped into: cat > "},
      {"lp without a setting", "", "", StandInLp(out), out, cp437_,
       "Printout sent to lp: request id is lp-7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Several cases share this path; without the removal, an earlier case's printout could make a
    // later one pass.
    fs::remove(out);
    std::optional<ScopedEnvironment> path;
    if (!c.path_prefix.empty()) {
      path.emplace("PATH", c.path_prefix + ":" + std::getenv("PATH"));
    }
    SystemPrinter printer(Settings(c.printer, c.encoding));
    ASSERT_TRUE(printer.Ready()) << printer.Error();
    ASSERT_TRUE(printer.Print(lines_)) << printer.Error();
    // The output is read straight after Print, so Print may return only when a command has
    // finished writing.
    EXPECT_EQ(Contents(c.output), c.expected);
    EXPECT_EQ(printer.Receipt().substr(0, c.receipt.size()), c.receipt);
    EXPECT_EQ(printer.Error(), "");
  }
}

TEST_F(CatalogPrinter, ViewerPrintsTheCatalogsLinesInCodePage437) {
  const fs::path file = dir_ / "printout.prn";
  testing::MemoryScreen screen;
  testing::ScriptedKeys keys;
  SystemPrinter printer(Settings(file.string()));
  Viewer viewer(document_, screen, keys, printer);
  viewer.Start();
  // The page is scrolled before printing, to show that the printout starts at the first line
  // whatever is on the screen.
  keys.Add({kKeyDown, kKeyPrint});
  EXPECT_EQ(viewer.Run(), Viewer::Outcome::kInputEnded);

  const std::string printout = Contents(file);
  // The 81 bytes a line are 79 of text plus CR and LF.
  EXPECT_EQ(printout.size(), static_cast<std::size_t>(document_.LineCount()) * 81);
  EXPECT_EQ(printout, cp437_);
  EXPECT_NE(printout.find("\x99sterreich"), std::string::npos);  // Ö is the single byte 153
  EXPECT_EQ(printout.find('\a'), std::string::npos);             // a file gets no printer test
  // The help line has to be back once the printout is done.
  EXPECT_EQ(screen.Text(kHelpRow, 1, kLineWidth), HelpLine());
}

TEST_F(CatalogPrinter, PrinterThatCannotTakeAPrintoutIsNotReadyAndSaysWhy) {
  fs::create_directory(dir_ / "a-directory");
  const fs::path read_only = dir_ / "read-only";
  Write(read_only, "kept");
  fs::permissions(read_only, fs::perms::owner_read);
  const bool privileged = access(read_only.c_str(), W_OK) == 0;  // root writes anyway
  const fs::path fifo = dir_ / "fifo";
  // Opening a FIFO for writing normally blocks until a reader comes. None is opened here, so Ready
  // has to report that instead of hanging.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string no_lp0 = (dir_ / "no-lp0").string();

  struct Case {
    std::string printer;
    std::string encoding;
    std::string path;  // PATH, when set
    std::string reason;
  };
  const Case cases[] = {
      {(dir_ / "no-such-dir" / "lp").string(), "", "",
       (dir_ / "no-such-dir" / "lp").string() + ": No such file or directory"},
      {(dir_ / "a-directory").string(), "", "",
       (dir_ / "a-directory").string() + ": Is a directory"},
      {"/dev/full", "", "", "/dev/full: No space left on device"},  // the BEL cannot be written
      {fifo.string(), "", "", fifo.string() + ": nobody reads this FIFO"},
      {"|", "", "", "CATALOG_PRINTER=| names no command"},
      {(dir_ / "x.prn").string(), "latin-1", "",
       "CATALOG_PRINTER_ENCODING=latin-1 is not known; use cp437 or utf-8"},
      {"", "", dir_.string(),
       no_lp0 + ": No such file or directory, and there is no lp command; set CATALOG_PRINTER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printer);
    std::optional<ScopedEnvironment> path;
    // Replaces PATH entirely, where the test above only puts a directory in front: dir_ holds no
    // lp, so the search fails even on a machine that has one.
    if (!c.path.empty()) path.emplace("PATH", c.path);
    SystemPrinter printer(Settings(c.printer, c.encoding));
    EXPECT_FALSE(printer.Ready());
    EXPECT_EQ(printer.Error(), c.reason);
  }
  // A refused encoding must not leave an empty file behind.
  EXPECT_FALSE(fs::exists(dir_ / "x.prn"));

  // The default device, when it exists, is the printer, and its error tells
  // what to set.
  PrinterSettings settings = Settings("");
  settings.default_device = "/dev/full";
  SystemPrinter full(settings);
  EXPECT_FALSE(full.Ready());
  EXPECT_EQ(full.Error(), "/dev/full: No space left on device; set CATALOG_PRINTER");

  if (!privileged) {
    SystemPrinter printer(Settings(read_only.string()));
    EXPECT_FALSE(printer.Ready());
    EXPECT_EQ(printer.Error(), read_only.string() + ": Permission denied");
  }
  // Asking whether the printer is ready must not truncate a file that then turns out to be
  // unusable.
  EXPECT_EQ(Contents(read_only), "kept");
}

TEST_F(CatalogPrinter, DeviceGetsOneBelBeforeThePrintoutAndFifoNone) {
  // A terminal device stands in for a printer device.
  const testing::PseudoTerminal terminal = testing::OpenPseudoTerminal();
  ASSERT_GE(terminal.master, 0);
  const int master = terminal.master;
  const std::string& device = terminal.device;
  {
    const int slave = open(device.c_str(), O_RDWR | O_NOCTTY);  // raw: bytes pass unchanged
    termios mode{};
    tcgetattr(slave, &mode);
    // Raw mode switches off output processing, which would turn each LF into CR LF and spoil the
    // comparison. The mode has to outlast the close below, since the printer opens the device
    // itself.
    cfmakeraw(&mode);
    tcsetattr(slave, TCSANOW, &mode);
    close(slave);
  }
  // Takes what arrives until `size` bytes have come.
  const auto receive = [](int fd, std::size_t size) {
    std::string got;
    char buffer[4096];
    // A read may return fewer bytes than asked for, hence the loop. It may also bring more than
    // `size`; the surplus is kept, so a second BEL that arrived along with the first would show.
    while (got.size() < size) {
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  };

  SystemPrinter printer(Settings(device));
  ASSERT_TRUE(printer.Ready()) << printer.Error();
  // Takes the BEL out of the terminal before the printout, so that the next bytes received are the
  // catalog's alone.
  EXPECT_EQ(receive(master, 1), "\a");
  std::string received;
  // Empties the device while Print writes, so that Print cannot stall on a full terminal buffer.
  std::thread reader([&] { received = receive(master, cp437_.size()); });
  // EXPECT, not ASSERT: returning here would destroy a thread not yet joined, which ends the whole
  // program.
  EXPECT_TRUE(printer.Print(lines_)) << printer.Error();
  reader.join();
  EXPECT_EQ(received, cp437_);
  EXPECT_EQ(printer.Receipt(), "Printout sent to " + device);
  close(master);

  const fs::path fifo = dir_ / "lp";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // With O_NONBLOCK the reading end opens without waiting for a writer. It must be open before
  // Ready, which refuses a FIFO without a reader.
  const int fifo_reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fifo_reader, 0);
  SystemPrinter fifo_printer(Settings(fifo.string()));
  ASSERT_TRUE(fifo_printer.Ready()) << fifo_printer.Error();
  ASSERT_TRUE(fifo_printer.Print({"a line"}));
  char got[16];
  // Six characters plus CR LF make 8; a BEL in front would make 9.
  EXPECT_EQ(read(fifo_reader, got, sizeof got), 8);
  EXPECT_EQ(std::string(got, 8), "a line\r\n");

  // Nobody reads the FIFO any more: the printout fails instead of waiting.
  ASSERT_TRUE(fifo_printer.Ready());
  // The reader goes away between Ready and Print. As the fixture ignores SIGPIPE, the write gives
  // an error instead of killing the test.
  close(fifo_reader);
  EXPECT_FALSE(fifo_printer.Print({"a line"}));
  EXPECT_EQ(fifo_printer.Error(), fifo.string() + ": Broken pipe");
}

TEST_F(CatalogPrinter, CommandsExitStatusDecidesAndItsAnswerIsKept) {
  struct Case {
    std::string command;
    bool success;
    std::string message;  // the receipt's end, or the error
  };
  // The head case stops reading after 10 bytes and still succeeds, as its exit status is 0. The
  // awk case reads the 13th of the 16 hex digits of SigIgn, which covers signals 13 to 16, so
  // SIGPIPE (13) is its lowest bit: a digit of 1 would print 1, an even digit prints 0.
  const Case cases[] = {
      {"|cat > /dev/null; echo queued as 12", true,
       "Printout piped into: "
       "cat > /dev/null; echo queued as 12: queued as 12"},
      {"|head -c 10 > /dev/null", true, "Printout piped into: head -c 10 > /dev/null"},
      // SIGPIPE is at its default again in the command.
      {"|awk '/SigIgn/ { d = index(\"0123456789abcdef\", substr($2, 13, 1)) - 1;"
       " print \"SIGPIPE ignored: \" d % 2 }' /proc/self/status",
       true, "SIGPIPE ignored: 0"},
      {"|exit 3", false, "exit 3 ended with status 3"},
      {"|echo out of paper >&2; exit 1", false,
       "echo out of paper >&2; exit 1 ended with status 1: out of paper"},
      {"|kill -9 $$", false, "kill -9 $$ was ended by signal 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    SystemPrinter printer(Settings(c.command));
    // Even a command that is going to fail counts as ready; its failure comes out only in Print.
    ASSERT_TRUE(printer.Ready()) << printer.Error();
    EXPECT_EQ(printer.Print(lines_), c.success);
    const std::string& message = c.success ? printer.Receipt() : printer.Error();
    // Has to stop the test on a short message: the subtraction below would wrap around and substr
    // would throw.
    ASSERT_GE(message.size(), c.message.size()) << message;
    EXPECT_EQ(message.substr(message.size() - c.message.size()), c.message);
  }
}

TEST_F(CatalogPrinter, StopRequestEndsAPrintoutThatIsStuck) {
  const fs::path fifo = dir_ / "stalled";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path pid_file = dir_ / "pid";
  struct Case {
    const char* what;
    std::string printer;
  };
  const Case cases[] = {
      {"a FIFO that nobody reads from", fifo.string()},
      {"a command that never ends", "|echo $$ > " + Quoted(pid_file.string()) + "; exec sleep 60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_GT(fcntl(reader, F_SETPIPE_SZ, 4096), 0);  // smaller than the printout
    // A pid file from an earlier round would make the stopper act before this command has started.
    fs::remove(pid_file);

    StopRequest stop;
    SystemPrinter printer(Settings(c.printer), &stop);
    ASSERT_TRUE(printer.Ready()) << printer.Error();
    // The stop comes once the printer is stuck: the FIFO full, or the
    // command started.
    std::thread stopper([&] {
      // After the 10 s the stop is requested all the same, so a printer that never got stuck in
      // the expected way cannot hang the test.
      for (auto deadline = std::chrono::steady_clock::now() + 10s;
           std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(5ms)) {
        int queued = 0;
        ioctl(reader, FIONREAD, &queued);
        if (queued >= 4096 || fs::exists(pid_file)) break;
      }
      // The shell creates the pid file before echo writes into it; the short wait gives it time to
      // do so.
      std::this_thread::sleep_for(20ms);
      stop.Request(SIGTERM);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(printer.Print(lines_));
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_NE(printer.Error().find(": interrupted"), std::string::npos) << printer.Error();
    if (fs::exists(pid_file)) {
      const pid_t command = std::stoi(Contents(pid_file));
      // Signal 0 only asks whether the process exists. exec keeps the shell's process id, so the
      // file names the sleep itself. A child that ended but was not waited for would still be
      // found, so Print must also have collected it.
      EXPECT_NE(kill(command, 0), 0) << "the command still runs";
    }
    close(reader);
  }
}

// Esc while a printout waits (a command that does not end, a FIFO whose
// reader reads nothing): the printout is cancelled within 0.2 s of the
// key, and a command is ended.
TEST_F(CatalogPrinter, APrintoutThatWaitsIsCancelledAtOnce) {
  const fs::path fifo = dir_ / "stalled";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path pid_file = dir_ / "pid";
  const struct {
    const char* what;
    std::string printer;
  } cases[] = {
      {"a FIFO whose reader reads nothing", fifo.string()},
      {"a command that takes long", "|echo $$ > " + Quoted(pid_file.string()) + "; exec sleep 100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_GT(fcntl(reader, F_SETPIPE_SZ, 4096), 0);  // smaller than the printout
    fs::remove(pid_file);

    SystemPrinter printer(Settings(c.printer));
    ASSERT_TRUE(printer.Ready()) << printer.Error();
    // Esc comes 0.3 s into the printout.
    const auto start = std::chrono::steady_clock::now();
    const auto esc = start + 300ms;
    int asked = 0, asked_after_esc = 0;
    // The callback returns true to go on waiting and false to cancel; here it turns false 300 ms
    // after the start.
    printer.WhileWaiting([&] {
      ++asked;
      const bool before = std::chrono::steady_clock::now() < esc;
      if (!before) ++asked_after_esc;
      return before;
    });
    EXPECT_FALSE(printer.Print(lines_));
    const auto ended = std::chrono::steady_clock::now();
    EXPECT_TRUE(printer.Cancelled());
    // The printout asked again and again while it waited, and the first look
    // after the key ended it (the looks come kWaitLookMs apart; the
    // bound on the clock only catches a printout that went on waiting).
    EXPECT_GE(asked, 2);
    // More than one would mean that the printout went on after being told to cancel.
    EXPECT_EQ(asked_after_esc, 1);
    EXPECT_LT(ended - esc, 2s);
    EXPECT_NE(printer.Error().find(": cancelled"), std::string::npos) << printer.Error();
    if (c.printer[0] == '|') {
      // Checked first because std::stoi throws on the empty text of a file that is not there.
      ASSERT_TRUE(fs::exists(pid_file)) << "the command never started";
      const pid_t command = std::stoi(Contents(pid_file));
      EXPECT_NE(kill(command, 0), 0) << "the command still runs";
    }
    close(reader);
  }
}

TEST_F(CatalogPrinter, SettingsComeFromTheEnvironment) {
  ScopedEnvironment printer("CATALOG_PRINTER", "|lp -d office");
  ScopedEnvironment encoding("CATALOG_PRINTER_ENCODING", "utf-8");
  const PrinterSettings settings = PrinterSettings::FromEnvironment();
  EXPECT_EQ(settings.printer, "|lp -d office");
  EXPECT_EQ(settings.encoding, "utf-8");
  // No variable is set for the two defaults, so they must come out as built in.
  EXPECT_EQ(settings.default_device, "/dev/lp0");
  EXPECT_EQ(settings.default_command, "lp");
}

}  // namespace
}  // namespace catalog
