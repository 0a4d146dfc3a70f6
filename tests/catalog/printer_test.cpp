#include "printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "content.h"
#include "document.h"
#include "memory_screen.h"
#include "viewer.h"

namespace catalog {
namespace {

namespace fs = std::filesystem;

class CatalogPrinter : public ::testing::Test {
 protected:
  CatalogPrinter() {
    std::string pattern = (fs::temp_directory_path() / "catalog-printer-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary directory";
    dir_ = pattern;
  }
  ~CatalogPrinter() override { fs::remove_all(dir_); }

  static std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static void Write(const fs::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
  }

  fs::path dir_;
};

TEST_F(CatalogPrinter, PrintingIntoAFileGivesExactlyTheCatalogsLines) {
  const fs::path file = dir_ / "printout.prn";
  Write(file, std::string(100000, '#'));  // an older, longer printout

  Document document;
  BuildCatalog(document);
  testing::MemoryScreen screen;
  testing::ScriptedKeys keys;
  FilePrinter printer(file.string());
  Viewer viewer(document, screen, keys, printer);
  viewer.Start();
  keys.Add({kKeyDown, kKeyPrint});
  EXPECT_EQ(viewer.Run(), Viewer::Outcome::kInputEnded);

  std::string expected;
  for (int n = 1; n <= document.LineCount(); ++n) {
    expected += std::string(document.Text(n)) + "\r\n";
  }
  const std::string printout = Contents(file);
  EXPECT_EQ(printout.size(), static_cast<std::size_t>(document.LineCount()) * 81);
  EXPECT_EQ(printout, expected);
  // CP437 bytes, not UTF-8: Ö is the single byte 153.
  EXPECT_NE(printout.find("\x99sterreich"), std::string::npos);
  EXPECT_EQ(printout.find('\a'), std::string::npos);
  EXPECT_EQ(screen.Text(kHelpRow, 1, kLineWidth), HelpLine());
}

TEST_F(CatalogPrinter, PathThatCannotBeWrittenIsNotReady) {
  fs::create_directory(dir_ / "a-directory");
  const fs::path read_only = dir_ / "read-only";
  Write(read_only, "kept");
  fs::permissions(read_only, fs::perms::owner_read);
  const bool privileged = access(read_only.c_str(), W_OK) == 0;  // root writes anyway

  const std::string paths[] = {
      (dir_ / "missing").string(), (dir_ / "no-such-dir" / "lp").string(),
      (dir_ / "a-directory").string(),
      "/dev/full",  // opens, but every write fails
  };
  for (const std::string& path : paths) {
    FilePrinter printer(path);
    EXPECT_FALSE(printer.Ready()) << path;
    EXPECT_NE(printer.Error().find(path), std::string::npos) << printer.Error();
  }
  EXPECT_FALSE(fs::exists(dir_ / "missing")) << "the printer path must not be created";
  if (!privileged) {
    EXPECT_FALSE(FilePrinter(read_only.string()).Ready());
  }
  EXPECT_EQ(Contents(read_only), "kept");
}

TEST_F(CatalogPrinter, TestSendsOneBelAndLostPrinterFailsThePrintout) {
  const fs::path fifo = dir_ / "lp";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);

  FilePrinter printer(fifo.string());
  EXPECT_TRUE(printer.Ready());
  char received[8];
  EXPECT_EQ(read(reader, received, sizeof received), 1);
  EXPECT_EQ(received[0], '\a');
  close(reader);

  // Nobody reads the pipe any more: the printout fails instead of waiting.
  EXPECT_FALSE(printer.Print({"a line"}));
  EXPECT_NE(printer.Error().find(fifo.string()), std::string::npos) << printer.Error();
}

TEST_F(CatalogPrinter, PathComesFromTheEnvironment) {
  const char* saved = std::getenv("CATALOG_PRINTER");
  const std::string restore = saved != nullptr ? saved : "";
  struct Case {
    const char* value;  // nullptr: unset
    const char* path;
  };
  const Case cases[] = {
      {nullptr, "/dev/lp0"},
      {"", "/dev/lp0"},
      {"/tmp/catalog.prn", "/tmp/catalog.prn"},
  };
  for (const Case& c : cases) {
    if (c.value != nullptr) {
      setenv("CATALOG_PRINTER", c.value, 1);
    } else {
      unsetenv("CATALOG_PRINTER");
    }
    EXPECT_EQ(FilePrinter::PathFromEnvironment(), c.path) << (c.value ? c.value : "unset");
  }
  if (saved != nullptr) {
    setenv("CATALOG_PRINTER", restore.c_str(), 1);
  } else {
    unsetenv("CATALOG_PRINTER");
  }
}

}  // namespace
}  // namespace catalog
