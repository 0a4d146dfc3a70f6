// Faults of real files and file systems, each met by the whole program in a
// process of its own: a save that cannot be done ends through the DISK ERROR
// box with status 1 and one line on standard error, and leaves the file as it
// was; a picture that cannot be used ends the program with its text message.
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <ostream>

#include "tests/reliability/reliability_fixture.h"

namespace keltar::testing {
namespace {

namespace fs = std::filesystem;

enum class Fault {
  kDirectory,
  kFifo,
  kReadOnlyFile,
  kReadOnlyDirectory,  // the file may be written, no file may be made beside it
  kReadOnlyMount,
  kFullDisk,
  kSizeLimit
};

struct RealFault {
  Save save;
  Fault fault;
  const char* reason;  // as standard error gives it
  const char* what;
  friend std::ostream& operator<<(std::ostream& os, const RealFault& f) { return os << f.what; }
};

constexpr const char* kFiller = "FILLER";  // what fills the small disk
constexpr uid_t kNobody = 65534;

bool Failed(std::string& report, const std::string& what) {
  report = what + ": " + std::strerror(errno);
  return false;
}

// A mount namespace of this process's own, so its mounts go with it.
bool PrivateMounts(std::string& report) {
  if (::unshare(CLONE_NEWNS) != 0) return Failed(report, "unshare(CLONE_NEWNS)");
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return Failed(report, "making / private");
  return true;
}

bool BindReadOnly(const fs::path& dir, std::string& report) {
  if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0)
    return Failed(report, "bind mount");
  if (::mount(nullptr, dir.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
    return Failed(report, "read-only remount");
  return true;
}

// Puts a small tmpfs over dir with the files dir held, then fills it up.
bool FullDisk(const fs::path& dir, std::string& report) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir))
    files[e.path().filename().string()] = ReadFile(e.path());
  if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=1m,mode=0755") != 0)
    return Failed(report, "tmpfs mount");
  for (const auto& [name, bytes] : files) WriteFile(dir / name, bytes);
  std::FILE* f = std::fopen((dir / kFiller).c_str(), "wb");
  if (f == nullptr) return Failed(report, "filler");
  std::setvbuf(f, nullptr, _IONBF, 0);
  const std::string block(4096, 'f');
  while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
  }
  while (std::fwrite("f", 1, 1, f) == 1) {
  }
  std::fclose(f);
  return true;
}

bool BecomeNobody(std::string& report) {
  if (::setgroups(0, nullptr) != 0) return Failed(report, "setgroups");
  if (::setresgid(kNobody, kNobody, kNobody) != 0) return Failed(report, "setresgid");
  if (::setresuid(kNobody, kNobody, kNobody) != 0) return Failed(report, "setresuid");
  return true;
}

class RealFileFaults : public ReliabilityTest, public ::testing::WithParamInterface<RealFault> {};

TEST_P(RealFileFaults, EndThroughDiskErrorAndLeaveTheFileAsItWas) {
  const RealFault& c = GetParam();
  const std::string file = FileOf(c.save);
  const fs::path path = dir_ / file;
  const std::string before = ReadFile(path);
  const bool root = ::geteuid() == 0;
  switch (c.fault) {
    case Fault::kDirectory:
      fs::remove(path);
      fs::create_directory(path);
      break;
    case Fault::kFifo:
      fs::remove(path);
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
      break;
    case Fault::kReadOnlyFile:
    case Fault::kReadOnlyDirectory:
      fs::permissions(c.fault == Fault::kReadOnlyFile ? path : dir_,
                      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
      // File modes do not bind the superuser: the program runs as nobody,
      // who owns the directory and its files.
      if (root) {
        ASSERT_EQ(::chown(dir_.c_str(), kNobody, kNobody), 0);
        for (const auto& e : fs::directory_iterator(dir_))
          ASSERT_EQ(::chown(e.path().c_str(), kNobody, kNobody), 0);
      }
      break;
    case Fault::kReadOnlyMount:
    case Fault::kFullDisk:
      if (!root) GTEST_SKIP() << "mounting a file system needs the superuser";
      break;
    case Fault::kSizeLimit:
      break;
  }
  Drive(c.save);

  const ChildRun run = RunInChild([&](std::string& report) {
    bool ready = true;
    switch (c.fault) {
      case Fault::kReadOnlyFile:
      case Fault::kReadOnlyDirectory:
        ready = !root || BecomeNobody(report);
        break;
      case Fault::kReadOnlyMount:
        ready = PrivateMounts(report) && BindReadOnly(dir_, report);
        break;
      case Fault::kFullDisk:
        ready = PrivateMounts(report) && FullDisk(dir_, report);
        break;
      case Fault::kSizeLimit: {
        // No file may grow past a third of the one saved.
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = before.size() / 3;
        ready = ::setrlimit(RLIMIT_FSIZE, &limit) == 0 || Failed(report, "setrlimit");
        break;
      }
      default:
        break;
    }
    if (!ready) return kChildSkipped;
    return RunAndReport(file, report, kFiller);
  });
  fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::add);
  if (run.exited && run.status == kChildSkipped) GTEST_SKIP() << run.report;
  ASSERT_TRUE(run.exited) << "ended by signal " << run.signal << "\n" << run.err;
  const Seen seen = Parse(run.report);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(seen.box) << "no DISK ERROR box naming " << file;
  EXPECT_EQ(run.err, "keltar: " + file + ": " + c.reason + "\n");
  EXPECT_EQ(seen.others, "") << "files left beside the data files";
  switch (c.fault) {
    case Fault::kDirectory:
      EXPECT_EQ(seen.kind, "directory");
      break;
    case Fault::kFifo:
      EXPECT_EQ(seen.kind, "fifo");
      break;
    default:
      EXPECT_EQ(seen.kind, "file");
      EXPECT_TRUE(seen.bytes == before) << file << " changed";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, RealFileFaults,
    ::testing::Values(
        RealFault{Save::kHighscore, Fault::kDirectory, "Is a directory", "HighscoreDirectory"},
        RealFault{Save::kHighscore, Fault::kFifo, "not a regular file", "HighscoreFifo"},
        RealFault{Save::kHighscore, Fault::kReadOnlyFile, "Permission denied",
                  "HighscoreReadOnlyFile"},
        RealFault{Save::kHighscore, Fault::kReadOnlyDirectory, "Permission denied",
                  "HighscoreReadOnlyDirectory"},
        RealFault{Save::kHighscore, Fault::kReadOnlyMount, "Read-only file system",
                  "HighscoreReadOnlyMount"},
        RealFault{Save::kHighscore, Fault::kFullDisk, "No space left on device",
                  "HighscoreFullDisk"},
        RealFault{Save::kHighscore, Fault::kSizeLimit, "File too large", "HighscoreSizeLimit"},
        RealFault{Save::kLevel, Fault::kDirectory, "Is a directory", "LevelDirectory"},
        RealFault{Save::kLevel, Fault::kFifo, "not a regular file", "LevelFifo"},
        RealFault{Save::kLevel, Fault::kReadOnlyFile, "Permission denied", "LevelReadOnlyFile"},
        RealFault{Save::kLevel, Fault::kReadOnlyDirectory, "Permission denied",
                  "LevelReadOnlyDirectory"},
        RealFault{Save::kLevel, Fault::kReadOnlyMount, "Read-only file system",
                  "LevelReadOnlyMount"},
        RealFault{Save::kLevel, Fault::kFullDisk, "No space left on device", "LevelFullDisk"},
        RealFault{Save::kLevel, Fault::kSizeLimit, "File too large", "LevelSizeLimit"}),
    [](const auto& info) { return std::string(info.param.what); });

// A level or highscore file made huge and sparse (truncate -s 1G): the save
// refuses it through DISK ERROR without reading it, in memory of the order
// of a record (the address space is limited to about 3 GB, as under
// ulimit -v, where the sanitizers allow it), and the file keeps its size and
// the room it takes on the disk.
struct HugeFile {
  Save save;
  off_t size;
  const char* what;
  friend std::ostream& operator<<(std::ostream& os, const HugeFile& f) { return os << f.what; }
};

class HugeSparseFiles : public ReliabilityTest, public ::testing::WithParamInterface<HugeFile> {};

TEST_P(HugeSparseFiles, AreRefusedAndLeftAsTheyAre) {
  const HugeFile& c = GetParam();
  const std::string file = FileOf(c.save);
  const fs::path path = dir_ / file;
  const std::string head = ReadFile(path);
  ASSERT_EQ(::truncate(path.c_str(), c.size), 0);
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  Drive(c.save);
  const ChildRun run = RunInChild([&](std::string& report) {
#if !defined(__SANITIZE_ADDRESS__)
    rlimit limit{3'000'000'000, 3'000'000'000};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) {
      Failed(report, "setrlimit");
      return kChildSkipped;
    }
#endif
    const int status = Run();
    report = disk_error_seen_ ? "box" : "no box";
    return status < 0 ? kStillRunning : status;
  });
  if (run.exited && run.status == kChildSkipped) GTEST_SKIP() << run.report;
  ASSERT_TRUE(run.exited) << "ended by signal " << run.signal << "\n" << run.err;
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.report, "box");
  EXPECT_EQ(run.err, "keltar: " + file + ": too large for a data file (" + std::to_string(c.size) +
                         " bytes, at most 1048576)\n");
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_size, c.size);
  EXPECT_EQ(after.st_blocks, before.st_blocks);
  std::ifstream in(path, std::ios::binary);
  std::string now(head.size(), '\0');
  in.read(now.data(), std::streamsize(now.size()));
  EXPECT_TRUE(now == head) << file << " changed";
}

INSTANTIATE_TEST_SUITE_P(Files, HugeSparseFiles,
                         ::testing::Values(HugeFile{Save::kLevel, off_t(1) << 30, "Level1GiB"},
                                           HugeFile{Save::kHighscore, off_t(8) << 30,
                                                    "Highscore8GiB"}),
                         [](const auto& info) { return std::string(info.param.what); });

// Pictures that cannot be used: the program leaves the picture mode at once
// with its text message (never waiting on a FIFO) and names the reason.
enum class Picture { kMissing, kFifo, kDirectory, kFivePlanes };

struct PictureFault {
  int number;
  Picture picture;
  const char* reason;
  const char* what;
  friend std::ostream& operator<<(std::ostream& os, const PictureFault& f) { return os << f.what; }
};

class PictureFaults : public ReliabilityTest, public ::testing::WithParamInterface<PictureFault> {};

TEST_P(PictureFaults, EndWithTheTextMessageAtOnce) {
  const PictureFault& c = GetParam();
  const std::string file = DataFile(c.number).name;
  const fs::path path = dir_ / file;
  std::string bytes = ReadFile(path);
  fs::remove(path);
  switch (c.picture) {
    case Picture::kMissing:
      break;
    case Picture::kFifo:
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
      break;
    case Picture::kDirectory:
      fs::create_directory(path);
      break;
    case Picture::kFivePlanes:
      bytes[65] = 5;
      WriteFile(path, bytes);
      break;
  }
  StopAt(5);
  const ChildRun run = RunInChild(
      [&](std::string& report) {
        const int status = Run();
        for (const auto& t : p_.text_output())
          if (t.row > 0)
            report += std::to_string(t.row) + " " + std::to_string(t.column) + " " + t.cp437 + "\n";
        return status;
      },
      20);
  ASSERT_TRUE(run.exited) << "ended by signal " << run.signal;
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.report, "13 20 BILDDATEI  < " + file + " > NICHT VORHANDEN\n");
  EXPECT_EQ(run.err, "keltar: " + file + ": " + c.reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureFaults,
    ::testing::Values(PictureFault{1, Picture::kMissing, "No such file or directory",
                                   "FirstMissing"},
                      PictureFault{1, Picture::kFifo, "not a regular file", "FirstFifo"},
                      PictureFault{1, Picture::kDirectory, "Is a directory", "FirstDirectory"},
                      PictureFault{2, Picture::kFifo, "not a regular file", "SecondFifo"},
                      PictureFault{2, Picture::kFivePlanes, "5 colour planes", "SecondFivePlanes"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace keltar::testing
