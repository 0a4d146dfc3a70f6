#include "printer.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "cp437.h"

extern char** environ;

namespace catalog {

namespace {

// How much of a command's answer is kept; the rest is read and dropped.
constexpr std::size_t kAnswerLimit = 4096;

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

bool SetNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Waits without a wake-up: only used while a command is being ended.
void Pause(int milliseconds) {
  poll(nullptr, 0, milliseconds);
}

}  // namespace

PrinterSettings PrinterSettings::FromEnvironment() {
  PrinterSettings settings;
  if (const char* printer = std::getenv("CATALOG_PRINTER")) settings.printer = printer;
  if (const char* encoding = std::getenv("CATALOG_PRINTER_ENCODING")) settings.encoding = encoding;
  return settings;
}

SystemPrinter::SystemPrinter(PrinterSettings settings, const StopRequest* stop)
    : settings_(std::move(settings)), stop_(stop) {}

SystemPrinter::~SystemPrinter() {
  Discard();
}

bool SystemPrinter::NotReady(const std::string& what, int error_number, std::string_view hint) {
  error_ = what + ": " + std::strerror(error_number) + std::string(hint);
  Discard();
  return false;
}

bool SystemPrinter::Failed(std::string message) {
  error_ = std::move(message);
  Discard();
  return false;
}

// Asks whether to go on waiting; a no ends the printout as cancelled.
bool SystemPrinter::GoOn() {
  if (!go_on_ || go_on_()) return true;
  cancelled_ = true;
  error_ = name_ + ": cancelled";
  return false;
}

bool SystemPrinter::Ready() {
  Discard();
  error_.clear();
  cancelled_ = false;

  const std::string encoding = Lower(settings_.encoding);
  if (encoding.empty() || encoding == "cp437") {
    utf8_ = false;
  } else if (encoding == "utf-8" || encoding == "utf8") {
    utf8_ = true;
  } else {
    return Failed("CATALOG_PRINTER_ENCODING=" + settings_.encoding +
                  " is not known; use cp437 or utf-8");
  }

  const std::string& printer = settings_.printer;
  if (!printer.empty() && printer[0] == '|') {
    const std::string command = printer.substr(1);
    if (command.find_first_not_of(" \t") == std::string::npos) {
      return Failed("CATALOG_PRINTER=| names no command");
    }
    // The user's own setting, and nothing else, goes to the shell.
    const int error_number = StartCommand(command, {"/bin/sh", "-c", command}, false);
    return error_number == 0 || NotReady("cannot start /bin/sh", error_number);
  }
  if (!printer.empty()) return OpenPath(printer, {});

  struct stat info {};
  const std::string& device = settings_.default_device;
  if (stat(device.c_str(), &info) == 0 || errno != ENOENT) {
    return OpenPath(device, "; set CATALOG_PRINTER");
  }
  const std::string& command = settings_.default_command;
  const int error_number = StartCommand(command, {command}, true);
  if (error_number == 0) return true;
  if (error_number != ENOENT) return NotReady(command, error_number, "; set CATALOG_PRINTER");
  return Failed(device + ": No such file or directory, and there is no " + command +
                " command; set CATALOG_PRINTER");
}

bool SystemPrinter::OpenPath(const std::string& path, std::string_view hint) {
  name_ = path;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) return NotReady(path, errno, hint);
    kind_ = Kind::kFile;  // a new file
  } else if (S_ISREG(info.st_mode)) {
    kind_ = Kind::kFile;
  } else if (S_ISCHR(info.st_mode)) {
    kind_ = Kind::kDevice;
  } else if (S_ISFIFO(info.st_mode)) {
    kind_ = Kind::kFifo;
  } else if (S_ISDIR(info.st_mode)) {
    return NotReady(path, EISDIR, hint);
  } else {
    return Failed(path + ": neither a file, a printer device nor a FIFO" + std::string(hint));
  }

  if (kind_ == Kind::kFile) {
    fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd_ < 0) return NotReady(path, errno, hint);
    receipt_ = "Printout written to " + path;
    return true;
  }

  // A device or a FIFO is never waited for on opening; the writes wait in
  // Send, where a stop request can end them.
  fd_ = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    if (errno == ENXIO && kind_ == Kind::kFifo) {
      return Failed(path + ": nobody reads this FIFO" + std::string(hint));
    }
    return NotReady(path, errno, hint);
  }
  if (kind_ == Kind::kDevice && !Send("\a")) {
    error_ += hint;
    Discard();
    return false;
  }
  receipt_ = "Printout sent to " + path;
  return true;
}

// Starts the command with a pipe to its standard input; 0, or why it could
// not be started.
int SystemPrinter::StartCommand(const std::string& name, const std::vector<std::string>& arguments,
                                bool search_path) {
  kind_ = Kind::kCommand;
  name_ = name;
  int input[2];
  int answer[2];
  if (pipe2(input, O_CLOEXEC) != 0) return errno;
  if (pipe2(answer, O_CLOEXEC) != 0) {
    const int saved = errno;
    close(input[0]);
    close(input[1]);
    return saved;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, answer[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, answer[1], STDERR_FILENO);

  // The command starts as any command would: default signal actions (SIGPIPE
  // included) and no blocked signals. It runs in a process group of its own,
  // so that it can be ended as a whole, and stays off the terminal.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&defaults, s);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const int result =
      search_path ? posix_spawnp(&command_, argv[0], &actions, &attributes, argv.data(), environ)
                  : posix_spawn(&command_, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(input[0]);
  close(answer[1]);
  if (result != 0) {
    command_ = -1;
    close(input[1]);
    close(answer[0]);
    return result;
  }
  fd_ = input[1];
  answer_fd_ = answer[0];
  answer_.clear();
  if (!SetNonBlocking(fd_) || !SetNonBlocking(answer_fd_)) {
    const int saved = errno;
    Discard();
    return saved;
  }
  receipt_ = (search_path ? "Printout sent to " : "Printout piped into: ") + name;
  return 0;
}

bool SystemPrinter::Print(const std::vector<std::string>& lines) {
  cancelled_ = false;
  if (fd_ < 0) return Failed("the printer was not opened");
  std::string printout;
  for (const std::string& line : lines) {
    if (utf8_) {
      printout += Utf8FromCp437(line);
      printout += '\n';
    } else {
      printout += line;
      printout += "\r\n";
    }
  }
  if (!Send(printout)) {
    Discard();
    return false;
  }
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0 && kind_ != Kind::kCommand) return NotReady(name_, errno);
  if (kind_ == Kind::kCommand) {
    if (!WaitForCommand()) {
      Discard();
      return false;
    }
    const std::string answer = FirstAnswerLine();
    if (!answer.empty()) receipt_ += ": " + answer;
  }
  error_.clear();
  return true;
}

// Writes all of bytes to fd_, also what the printer takes only in pieces,
// while keeping a command's answer flowing. A command that stops reading
// ends the writing; its exit status tells the rest.
bool SystemPrinter::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    if (Stopped()) {
      error_ = name_ + ": interrupted";
      return false;
    }
    const ssize_t written = write(fd_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EPIPE && kind_ == Kind::kCommand) return true;
    if (written == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
      error_ = name_ + ": " + std::strerror(written == 0 ? EIO : errno);
      return false;
    }

    pollfd waits[3] = {
        {fd_, POLLOUT, 0}, {stop_ ? stop_->WakeFd() : -1, POLLIN, 0}, {answer_fd_, POLLIN, 0}};
    if (poll(waits, 3, WaitTimeout()) < 0 && errno != EINTR) {
      error_ = name_ + ": " + std::strerror(errno);
      return false;
    }
    if (!GoOn()) return false;
    if (waits[2].revents != 0) {
      char buffer[1024];
      const ssize_t n = read(answer_fd_, buffer, sizeof buffer);
      if (n > 0 && answer_.size() < kAnswerLimit)
        answer_.append(buffer, static_cast<std::size_t>(n));
      if (n == 0) CloseFd(answer_fd_);
    }
  }
  return true;
}

// Reads the command's answer to its end, then waits for the command itself.
bool SystemPrinter::WaitForCommand() {
  while (answer_fd_ >= 0) {
    if (Stopped()) {
      error_ = name_ + ": interrupted";
      return false;
    }
    char buffer[1024];
    const ssize_t n = read(answer_fd_, buffer, sizeof buffer);
    if (n > 0) {
      if (answer_.size() < kAnswerLimit) answer_.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      CloseFd(answer_fd_);
      break;
    }
    pollfd waits[2] = {{answer_fd_, POLLIN, 0}, {stop_ ? stop_->WakeFd() : -1, POLLIN, 0}};
    poll(waits, 2, WaitTimeout());
    if (!GoOn()) return false;
  }

  // Whatever holds the answer pipe has closed it; the command ends about now.
  int status = 0;
  for (;;) {
    const pid_t ended = waitpid(command_, &status, WNOHANG);
    if (ended == command_) break;
    if (ended < 0 && errno != EINTR) {
      error_ = "cannot follow " + name_ + ": " + std::strerror(errno);
      command_ = -1;
      return false;
    }
    if (Stopped()) {
      error_ = name_ + ": interrupted";
      return false;
    }
    pollfd wake{stop_ ? stop_->WakeFd() : -1, POLLIN, 0};
    poll(&wake, 1, 20);
    if (!GoOn()) return false;
  }
  command_ = -1;

  std::string answer = FirstAnswerLine();
  answer = answer.empty() ? "" : ": " + answer;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  if (WIFEXITED(status)) {
    error_ = name_ + " ended with status " + std::to_string(WEXITSTATUS(status)) + answer;
  } else {
    error_ = name_ + " was ended by signal " + std::to_string(WTERMSIG(status)) + answer;
  }
  return false;
}

std::string SystemPrinter::FirstAnswerLine() const {
  const std::size_t start = answer_.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return {};
  const std::size_t end = answer_.find_first_of("\r\n", start);
  return answer_.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Ends a command that is still running: politely first, then for sure. A
// command stopped for reading the terminal gets going again to see the end.
void SystemPrinter::EndCommand() {
  if (command_ <= 0) return;
  kill(-command_, SIGTERM);
  kill(-command_, SIGCONT);
  for (int waited = 0; waited < 50; ++waited) {
    if (waitpid(command_, nullptr, WNOHANG) == command_) {
      command_ = -1;
      return;
    }
    Pause(20);
  }
  kill(-command_, SIGKILL);
  waitpid(command_, nullptr, 0);
  command_ = -1;
}

void SystemPrinter::Discard() {
  CloseFd(fd_);
  CloseFd(answer_fd_);
  EndCommand();
}

}  // namespace catalog
