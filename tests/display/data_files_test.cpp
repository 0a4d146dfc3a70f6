#include "display/data_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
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
  }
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

TEST_F(DataFilesTest, UnwritableDirectoryFailsToOpen) {
  auto missing = std::make_unique<DataFiles>(dir_ / "no" / "such" / "dir");
  EXPECT_THROW(missing->OpenDataFile(7, *display_), DiskError);
  EXPECT_EQ(missing->LastName(), "DIASCR.PQ");
}

}  // namespace
}  // namespace keltar
