// What a save does to the file beside the records it writes: the file's
// mode, owner and holes, the temporary files of killed saves, files far
// larger than a data file, and the lock other programs hold.
#include "display/record_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace keltar {
namespace {

namespace fs = std::filesystem;

class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("keltar_record_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "KELTA1-B.PQ").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Put(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
  std::string Contents() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  struct stat Stat() const {
    struct stat st {};
    EXPECT_EQ(::stat(path_.c_str(), &st), 0);
    return st;
  }
  void OpenFile() { file_.Open(path_, "KELTA1-B.PQ", 360, nullptr); }
  // The reason the next save fails with; "" when it succeeds.
  std::string SaveFails(int round) {
    try {
      file_.Write(round, std::string(360, '1'));
      return "";
    } catch (const DiskError& e) {
      return e.reason;
    }
  }

  fs::path dir_;
  std::string path_;
  RecordFile file_;
};

TEST_F(RecordFileTest, ASaveKeepsTheModeBitsOwnerAndGroup) {
  Put(std::string(720, '0'));
  // Odd bits, set-group-id among them, which a change of owner would clear.
  ASSERT_EQ(::chmod(path_.c_str(), 02641), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(path_.c_str(), 65534, 65534), 0);
  }
  OpenFile();
  ASSERT_EQ(SaveFails(2), "");
  const struct stat st = Stat();
  EXPECT_EQ(st.st_mode & 07777, 02641u);
  if (!root) GTEST_SKIP() << "owner and group of another user need the superuser";
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
}

// A kill between giving the new file its temporary name and the rename
// leaves that name behind; the next save clears it away, and nothing the
// player put beside the file.
TEST_F(RecordFileTest, ASaveRemovesTemporaryFilesOfKilledSavesOnly) {
  Put(std::string(360, '0'));
  const char* stale[] = {"KELTA1-B.PQ.saving-Ab3dE9", "KELTA1-B.PQ.saving-000000"};
  const char* kept[] = {"KELTA1-B.PQ.backup", "KELTA1-B.PQ.saving-long-name",
                        "BALLSCR.PQ.saving-Ab3dE9"};
  for (const char* n : stale) std::ofstream(dir_ / n) << "half";
  for (const char* n : kept) std::ofstream(dir_ / n) << "mine";
  OpenFile();
  ASSERT_EQ(SaveFails(1), "");
  for (const char* n : stale) EXPECT_FALSE(fs::exists(dir_ / n)) << n;
  for (const char* n : kept) EXPECT_TRUE(fs::exists(dir_ / n)) << n;
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 4);
}

// Holes stay holes: a sparse file of 512 KiB with one record of data takes
// no more room on the disk after a save than before.
TEST_F(RecordFileTest, ASparseFileDoesNotGrowOnTheDisk) {
  Put(std::string(360, '0'));
  ASSERT_EQ(::truncate(path_.c_str(), 512 * 1024), 0);
  const struct stat before = Stat();
  ASSERT_LT(before.st_blocks * 512, 64 * 1024) << "this file system fills holes";
  OpenFile();
  ASSERT_EQ(SaveFails(2), "");
  const struct stat after = Stat();
  EXPECT_EQ(after.st_size, 512 * 1024);
  EXPECT_LE(after.st_blocks, before.st_blocks + 16);
  EXPECT_EQ(Contents().substr(0, 720), std::string(360, '0') + std::string(360, '1'));
}

// A file far beyond what a data file can hold is refused and left alone;
// one at the bound is saved.
TEST_F(RecordFileTest, AFileLargerThanADataFileIsRefusedAndLeftAsItIs) {
  Put(std::string(360, '0'));
  for (off_t size :
       {RecordFile::kMaxFileBytes, RecordFile::kMaxFileBytes + 1, off_t(1) << 30, off_t(8) << 30}) {
    SCOPED_TRACE(size);
    ASSERT_EQ(::truncate(path_.c_str(), size), 0);
    const struct stat before = Stat();
    OpenFile();
    const std::string reason = SaveFails(2);
    const struct stat after = Stat();
    if (size <= RecordFile::kMaxFileBytes) {
      EXPECT_EQ(reason, "");
    } else {
      EXPECT_EQ(reason,
                "too large for a data file (" + std::to_string(size) + " bytes, at most 1048576)");
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_blocks, before.st_blocks);
    }
    EXPECT_EQ(after.st_size, size);
  }
}

// Another program's lock is waited for: one let go of soon lets the save
// go on, one held past the lock wait fails it and the file stays as it was.
TEST_F(RecordFileTest, ALockHeldElsewhereIsWaitedForButNotForEver) {
  Put(std::string(720, '0'));
  OpenFile();
  file_.SetLockWait(0.5);
  const int other = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);

  EXPECT_EQ(SaveFails(2), "locked by another program for 0.5 s");
  EXPECT_EQ(Contents(), std::string(720, '0'));

  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::flock(other, LOCK_UN);
  });
  EXPECT_EQ(SaveFails(2), "");
  release.join();
  ::close(other);
  EXPECT_EQ(Contents(), std::string(360, '0') + std::string(360, '1'));
}

}  // namespace
}  // namespace keltar
