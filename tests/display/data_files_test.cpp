#include "display/data_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace keltar {
namespace {

namespace fs = std::filesystem;

class DataFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("keltar_files_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    files_ = std::make_unique<DataFiles>(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  std::unique_ptr<DataFiles> files_;
  std::unique_ptr<Display> display_ = std::make_unique<Display>();
};

TEST_F(DataFilesTest, ChannelsAndLastName) {
  files_->OpenDataFile(5, *display_);
  EXPECT_TRUE(fs::exists(dir_ / "BALLSCR.PQ"));
  EXPECT_EQ(fs::file_size(dir_ / "BALLSCR.PQ"), 0u);
  files_->OpenDataFile(3, *display_);
  files_->OpenDataFile(4, *display_);
  EXPECT_EQ(files_->Channel(1).name(), "KELTA1-C.PQ");
  EXPECT_EQ(files_->Channel(1).record_length(), 225);
  EXPECT_EQ(files_->Channel(2).name(), "BALLSCR.PQ");
  EXPECT_TRUE(files_->Channel(2).IsOpen());
  EXPECT_EQ(files_->LastName(), "KELTA1-C.PQ");
  files_->OpenDataFile(0, *display_);
  files_->OpenDataFile(8, *display_);
  EXPECT_EQ(files_->LastName(), "KELTA1-C.PQ");
}

TEST_F(DataFilesTest, RecordsAtTheirOffsetsAndBeyondTheEnd) {
  files_->OpenDataFile(5, *display_);
  RecordFile& f = files_->Channel(2);
  f.Write(3, "third");
  EXPECT_EQ(fs::file_size(dir_ / "BALLSCR.PQ"), 81u);
  auto r3 = f.Read(3);
  EXPECT_EQ(r3.bytes, "third" + std::string(22, ' '));
  EXPECT_TRUE(r3.Complete());
  auto r1 = f.Read(1);  // the hole before record 3 reads as zero bytes
  EXPECT_EQ(r1.present, 27);
  auto r4 = f.Read(4, '0');
  EXPECT_EQ(r4.present, 0);
  EXPECT_EQ(r4.bytes, std::string(27, '0'));
  EXPECT_EQ(f.RecordCount(), 3);
  // Reopening keeps what was written.
  files_->OpenDataFile(5, *display_);
  EXPECT_EQ(files_->Channel(2).Read(3).bytes.substr(0, 5), "third");
}

TEST_F(DataFilesTest, MissingPictureIsReported) {
  try {
    files_->OpenDataFile(2, *display_);
    FAIL() << "no exception";
  } catch (const PictureMissing& p) {
    EXPECT_EQ(p.number, 2);
    EXPECT_EQ(p.file, "KEL1PIC2.PQ");
    EXPECT_EQ(p.reason, "No such file or directory");
  }
}

TEST_F(DataFilesTest, PicturesAreReadFromTheirOwnDirectoryTheOthersFromThePlayers) {
  const fs::path mine = dir_ / "mine", installed = dir_ / "installed";
  fs::create_directories(mine);
  fs::create_directories(installed);
  const fs::path source = std::getenv("KELTAR_SOURCE_DIR");
  fs::copy_file(source / "data/KEL1PIC1.PQ", installed / "KEL1PIC1.PQ");
  fs::copy_file(source / "data/KEL1PIC2.PQ", mine / "KEL1PIC2.PQ");
  DataFiles files({mine, installed});
  files.OpenDataFile(1, *display_);                                // found among the installed ones
  EXPECT_THROW(files.OpenDataFile(2, *display_), PictureMissing);  // the player's is not read
  files.OpenDataFile(5, *display_);
  files.OpenDataFile(3, *display_);
  EXPECT_TRUE(fs::exists(mine / "BALLSCR.PQ"));
  EXPECT_TRUE(fs::exists(mine / "KELTA1-B.PQ"));
  EXPECT_FALSE(fs::exists(installed / "BALLSCR.PQ"));
  EXPECT_FALSE(fs::exists(installed / "KELTA1-B.PQ"));
}

TEST_F(DataFilesTest, EveryFailingOperationIsADiskError) {
  for (FileOp failing : {FileOp::kOpen, FileOp::kRead, FileOp::kWrite, FileOp::kClose}) {
    files_->SetFaultInjector(
        [failing](FileOp op, std::string_view) { return op == failing ? EIO : 0; });
    try {
      files_->OpenDataFile(6, *display_);
      files_->Channel(2).Write(1, "x");
      files_->Channel(2).Read(1);
      files_->Channel(2).Close();
      ADD_FAILURE() << "no failure for op " << int(failing);
    } catch (const DiskError& e) {
      EXPECT_EQ(e.file, "COBRASCR.PQ");
    }
    files_->SetFaultInjector(nullptr);
  }
}

// Closing the old file comes first, and when that fails the DISK ERROR box
// names the file that failed, not the one about to be opened.
TEST_F(DataFilesTest, AFailingCloseIsReportedUnderTheClosedFilesName) {
  files_->SetFaultInjector([](FileOp op, std::string_view name) {
    return op == FileOp::kClose && name == "KELTA1-B.PQ" ? EIO : 0;
  });
  files_->OpenDataFile(3, *display_);
  files_->OpenDataFile(5, *display_);
  try {
    files_->OpenDataFile(4, *display_);
    FAIL() << "no failure";
  } catch (const DiskError& e) {
    EXPECT_EQ(e.file, "KELTA1-B.PQ");
  }
  EXPECT_EQ(files_->LastName(), "KELTA1-B.PQ");
}

std::string Contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Saving replaces the whole file, so a write that fails half-way (here the
// file-size limit stands in for a full disk) leaves the old file as it was
// and no temporary file behind.
TEST_F(DataFilesTest, AFailedSaveLeavesTheOldFileWhole) {
  const std::string old(99 * 360, '1');
  std::ofstream(dir_ / "KELTA1-B.PQ", std::ios::binary) << old;
  files_->OpenDataFile(3, *display_);
  RecordFile& f = files_->Channel(1);
  f.Write(2, std::string(360, '0'));
  EXPECT_EQ(Contents(dir_ / "KELTA1-B.PQ").substr(360, 360), std::string(360, '0'));

  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &small);
  EXPECT_THROW(f.Write(3, std::string(360, '0')), DiskError);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  std::string expected = old;
  expected.replace(360, 360, std::string(360, '0'));
  EXPECT_EQ(Contents(dir_ / "KELTA1-B.PQ"), expected);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  // The file stays usable on its channel.
  EXPECT_EQ(f.Read(2).bytes, std::string(360, '0'));
}

// A data file that is a symbolic link (to a table kept elsewhere) stays one:
// the save replaces the file it points to.
TEST_F(DataFilesTest, ASaveThroughASymbolicLinkKeepsTheLink) {
  fs::create_directory(dir_ / "elsewhere");
  std::ofstream(dir_ / "elsewhere" / "table", std::ios::binary) << std::string(54, 'o');
  fs::create_symlink("elsewhere/table", dir_ / "DIASCR.PQ");
  files_->OpenDataFile(7, *display_);
  files_->Channel(2).Write(2, "new");
  EXPECT_TRUE(fs::is_symlink(dir_ / "DIASCR.PQ"));
  EXPECT_EQ(Contents(dir_ / "elsewhere" / "table"),
            std::string(27, 'o') + "new" + std::string(24, ' '));
}

// A FIFO (or a device, or a directory) of a data file's name is refused at
// once instead of waiting for a writer.
TEST_F(DataFilesTest, OnlyRegularFilesAreOpened) {
  ASSERT_EQ(::mkfifo((dir_ / "KELTA1-C.PQ").c_str(), 0644), 0);
  fs::create_directory(dir_ / "COBRASCR.PQ");
  for (auto [n, reason] : {std::pair{4, "not a regular file"}, {6, "Is a directory"}}) {
    try {
      files_->OpenDataFile(n, *display_);
      ADD_FAILURE() << "opened " << n;
    } catch (const DiskError& e) {
      EXPECT_EQ(e.reason, reason);
    }
  }
}

TEST_F(DataFilesTest, UnwritableDirectoryFailsToOpen) {
  auto missing = std::make_unique<DataFiles>(dir_ / "no" / "such" / "dir");
  EXPECT_THROW(missing->OpenDataFile(7, *display_), DiskError);
  EXPECT_EQ(missing->LastName(), "DIASCR.PQ");
}

}  // namespace
}  // namespace keltar
