// The line printer: a test that tells whether it is ready, and printing of
// plain text lines.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace catalog {

class Printer {
 public:
  virtual ~Printer() = default;

  // Sends one BEL character; the printer is ready when that write succeeds.
  virtual bool Ready() = 0;
  // Prints the lines, each followed by a line end. False on failure, with the
  // reason in Error().
  virtual bool Print(const std::vector<std::string>& lines) = 0;
  virtual const std::string& Error() const = 0;
};

// A printer device or file, named by CATALOG_PRINTER or /dev/lp0 by default.
//
// The path is never created: a path that does not exist or cannot be opened
// for writing is a printer that is not ready. Lines are written as they are
// (CP437 bytes) with CR LF line ends, as a printer expects them.
//
// The ready test writes its BEL to the path like to any printer. When the path
// is a regular file (printing into a file instead of on paper), printing then
// rewrites the file from its start, so the file holds exactly the printout and
// the test's BEL is not left in front of it; a device or pipe just gets the
// lines after the BEL, which a printer ignores.
class FilePrinter : public Printer {
 public:
  // interrupted tells whether a signal that ends the program has arrived;
  // a write cut short by such a signal fails instead of being retried.
  explicit FilePrinter(std::string path, std::function<bool()> interrupted = {});

  static std::string PathFromEnvironment();

  bool Ready() override;
  bool Print(const std::vector<std::string>& lines) override;
  const std::string& Error() const override { return error_; }
  const std::string& Path() const { return path_; }

 private:
  int Open();
  bool WriteAll(int fd, std::string_view bytes);
  bool Fail(std::string_view what, int error_number);

  std::string path_;
  std::function<bool()> interrupted_;
  std::string error_;
};

}  // namespace catalog
