// The line printer: a test that tells whether it is ready, and printing of
// plain text lines.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "stop_request.h"

namespace catalog {

class Printer {
 public:
  virtual ~Printer() = default;

  // Tells whether the printer is ready to take a printout; when it is not,
  // Error() tells why.
  virtual bool Ready() = 0;
  // Prints the lines, each followed by a line end. False on failure, with the
  // reason in Error().
  virtual bool Print(const std::vector<std::string>& lines) = 0;
  virtual const std::string& Error() const = 0;
  // Where the last printout went, as a short sentence in UTF-8.
  virtual const std::string& Receipt() const = 0;

  // While the printer test or a printout waits for the printer (a command
  // still running, a printer that takes no more), `go_on` is asked every
  // kWaitLookMs milliseconds whether to wait on; false cancels it. Empty: waits as long as
  // it takes.
  virtual void WhileWaiting(std::function<bool()> go_on) { (void)go_on; }
  // The last printer test or printout ended because `go_on` said so.
  virtual bool Cancelled() const { return false; }
};

inline constexpr int kWaitLookMs = 50;

// What the user has set, and the machine's defaults.
struct PrinterSettings {
  // CATALOG_PRINTER: the path of a file, a printer device or a FIFO; or "|"
  // and a command that the printout is piped into; empty for the default.
  std::string printer;
  // CATALOG_PRINTER_ENCODING: empty or "cp437" for code page 437 with CR LF
  // line ends, as a printer takes it; "utf-8" for UTF-8 with LF line ends.
  std::string encoding;
  // Without a setting: this device when it exists, else this command when it
  // is on the PATH.
  std::string default_device = "/dev/lp0";
  std::string default_command = "lp";

  static PrinterSettings FromEnvironment();
};

// The printer of a Linux machine, chosen by PrinterSettings:
// - a file: created when missing, replaced when present;
// - a device or a FIFO: opened without waiting (a FIFO that nobody reads is
//   not ready); a device first gets the one BEL character of the printer
//   test, and is ready when that write succeeds;
// - "|COMMAND": run by /bin/sh -c, with the printout on its standard input;
//   its exit status tells whether the printout succeeded, and what it writes
//   is kept for the receipt or the error instead of reaching the screen;
// - nothing set: the default device, or the default command (run directly,
//   not by a shell) when the device does not exist.
//
// Ready() opens the printer (starts the command) and Print() writes, closes
// and waits for the command. Writes that the printer does not take at once
// are retried until done; a stop request ends them, and a command still
// running is then ended too.
class SystemPrinter final : public Printer {
 public:
  explicit SystemPrinter(PrinterSettings settings, const StopRequest* stop = nullptr);
  ~SystemPrinter() override;
  SystemPrinter(const SystemPrinter&) = delete;
  SystemPrinter& operator=(const SystemPrinter&) = delete;

  bool Ready() override;
  bool Print(const std::vector<std::string>& lines) override;
  const std::string& Error() const override { return error_; }
  const std::string& Receipt() const override { return receipt_; }
  void WhileWaiting(std::function<bool()> go_on) override { go_on_ = std::move(go_on); }
  bool Cancelled() const override { return cancelled_; }

 private:
  enum class Kind { kFile, kDevice, kFifo, kCommand };

  bool Stopped() const { return stop_ != nullptr && stop_->Requested(); }
  int WaitTimeout() const { return go_on_ ? kWaitLookMs : -1; }
  bool GoOn();
  bool OpenPath(const std::string& path, std::string_view hint);
  int StartCommand(const std::string& name, const std::vector<std::string>& arguments,
                   bool search_path);
  bool Send(std::string_view bytes);
  bool WaitForCommand();
  void EndCommand();
  void Discard();
  bool NotReady(const std::string& what, int error_number, std::string_view hint = {});
  bool Failed(std::string message);
  std::string FirstAnswerLine() const;

  PrinterSettings settings_;
  const StopRequest* stop_;
  bool utf8_ = false;

  // The open printer between Ready() and the end of Print().
  Kind kind_ = Kind::kFile;
  std::string name_;  // the path, or the command as the user wrote it
  int fd_ = -1;
  pid_t command_ = -1;
  int answer_fd_ = -1;  // the command's standard output and error
  std::string answer_;

  std::string error_;
  std::string receipt_;
  std::function<bool()> go_on_;
  bool cancelled_ = false;
};

}  // namespace catalog
