/*
 * Makes a file that gets its target's name by a link or a rename once the caller has filled it.
 * After Create the caller writes through fd() and then calls either LinkAsNew, which refuses an
 * existing target, or LinkTemporary followed by Replace. Until one of these succeeds, the
 * destructor removes whatever temporary name there is.
 */
#include "display/new_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace keltar {

namespace {

constexpr int kSuffixLength = 6;
constexpr char kSuffixChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string BaseOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Creating and clearing away share this form: "a.dat" with tag "saving" gives "a.dat.saving-".
std::string TemporaryPrefix(const std::string& target, const std::string& tag) {
  return target + "." + tag + "-";
}

// The suffix need not be unique, because callers try another when the name exists.
std::string RandomSuffix() {
  unsigned char bytes[kSuffixLength] = {};
  if (::getrandom(bytes, sizeof bytes, 0) != sizeof bytes) {
    // Without random bytes the clock and the process tell the names apart.
    const unsigned long seed =
        (unsigned long)::getpid() * 2654435761UL ^ (unsigned long)std::clock();
    for (int i = 0; i < kSuffixLength; ++i) bytes[i] = (unsigned char)(seed >> (5 * i));
  }
  std::string s;
  // The subtraction leaves out the string's closing null, so 62 characters remain.
  for (unsigned char b : bytes) s += kSuffixChars[b % (sizeof kSuffixChars - 1)];
  return s;
}

// An unnamed file is linked to a name through its entry in /proc.
int LinkUnnamed(int fd, const std::string& name) {
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0
                                                                                          : errno;
}

}  // namespace

// Keeps the slash, so a name can be appended directly: "a/b" gives "a/".
std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

NewFile::~NewFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!placed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

int NewFile::Create(const std::string& target, const std::string& tag, mode_t mode) {
  target_ = target;
  tag_ = tag;
  // O_TMPFILE needs the file system's support, and /proc to link the file.
  if (::access("/proc/self/fd", X_OK) == 0) {
    const int fd = ::open(DirectoryOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd >= 0) {
      fd_ = fd;
      unnamed_ = true;
      return 0;
    }
    // These errors can mean that unnamed files are not possible here, so a named one is tried;
    // others, such as EACCES, are final. If the directory is missing, the named open reports that
    // itself.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) return errno;
  }
  // Created as the target would be, its mode bits less the umask.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = TemporaryPrefix(target, tag) + RandomSuffix();
    // O_EXCL makes the open fail on an existing name instead of taking over another program's
    // file.
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      fd_ = fd;
      temp_ = name;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// A link, unlike a rename, fails with EEXIST when the target exists, so nothing is overwritten.
int NewFile::LinkAsNew() {
  int err = 0;
  if (unnamed_) {
    err = LinkUnnamed(fd_, target_);
  } else if (::link(temp_.c_str(), target_.c_str()) != 0) {
    err = errno;
  }
  if (err == 0) {
    placed_ = true;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
  }
  return err;
}

// A link cannot replace an existing file and a rename needs a name to start from, so an unnamed
// file gets one here first.
int NewFile::LinkTemporary() {
  if (!unnamed_ || !temp_.empty()) return 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = TemporaryPrefix(target_, tag_) + RandomSuffix();
    const int err = LinkUnnamed(fd_, name);
    if (err == 0) {
      temp_ = name;
      return 0;
    }
    if (err != EEXIST) return err;
  }
  return EEXIST;
}

// Needs the temporary name, so LinkTemporary comes first for an unnamed file. On failure temp_ is
// kept and the destructor removes that file.
int NewFile::Replace() {
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return errno;
  placed_ = true;
  temp_.clear();
  return 0;
}

int NewFile::Release() {
  const int fd = fd_;
  // Keeps the destructor from closing a descriptor the caller now owns.
  fd_ = -1;
  return fd;
}

void NewFile::RemoveStale(const std::string& target, const std::string& tag) {
  const std::string dir = DirectoryOf(target);
  const std::string prefix = TemporaryPrefix(BaseOf(target), tag);
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    // Length, prefix and suffix characters must all fit, so that files with merely similar names
    // stay.
    if (name.size() != prefix.size() + kSuffixLength || name.compare(0, prefix.size(), prefix) != 0)
      continue;
    if (name.find_first_not_of(kSuffixChars, prefix.size()) != std::string::npos) continue;
    struct stat st {};
    const std::string path = (dir == "." ? std::string() : dir) + name;
    // lstat does not follow a symbolic link, so links and directories with a fitting name are left
    // alone.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  }
  ::closedir(d);
}

}  // namespace keltar
