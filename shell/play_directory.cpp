#include "shell/play_directory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "display/data_files.h"

namespace keltar {

namespace fs = std::filesystem;

PlayPlace ChoosePlayDirectory(const PlaceFacts& facts) {
  if (facts.dir_option) return {*facts.dir_option, false};
  if (facts.current_has_picture) return {facts.current, false};
  fs::path base;
  if (!facts.xdg_data_home.empty() && fs::path(facts.xdg_data_home).is_absolute()) {
    base = facts.xdg_data_home;
  } else if (!facts.home.empty()) {
    base = fs::path(facts.home) / ".local" / "share";
  } else {
    return {};
  }
  return {base / "keltar", true};
}

std::optional<fs::path> FindInstalledData(const std::vector<fs::path>& candidates) {
  for (const fs::path& c : candidates) {
    std::error_code ec;
    if (!c.empty() && fs::is_regular_file(c / DataFile(1).name, ec)) return c;
  }
  return std::nullopt;
}

namespace {

// Copies from to `to` through a temporary file beside it that is linked to
// its name only once it is whole: the name either does not exist or holds
// the whole file, and an existing name is never replaced.
bool CopyWhole(const fs::path& from, const fs::path& to, std::string* error) {
  std::ifstream in(from, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    *error = "cannot read " + from.string();
    return false;
  }
  const fs::path temp = to.parent_path() / ("." + to.filename().string() + ".new");
  const auto fail = [&](const std::string& what) {
    *error = what + " " + to.string() + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  };
  ::unlink(temp.c_str());  // left over from a copy that was cut short
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return fail("cannot create");
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int saved = errno;
      ::close(fd);
      errno = n == 0 ? ENOSPC : saved;
      return fail("cannot write");
    }
    done += std::size_t(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) return fail("cannot write");
  if (::link(temp.c_str(), to.c_str()) != 0) {
    // Another start made it meanwhile: theirs stays.
    if (errno == EEXIST) {
      ::unlink(temp.c_str());
      return true;
    }
    return fail("cannot create");
  }
  ::unlink(temp.c_str());
  return true;
}

}  // namespace

bool FillPlayDirectory(const fs::path& dir, const fs::path& installed,
                       std::vector<std::string>* copied, std::string* error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir, ec)) {
    *error = "cannot create " + dir.string() + ": " + (ec ? ec.message() : "not a directory");
    return false;
  }
  bool added = false;
  for (int n = 1; n <= 7 && !installed.empty(); ++n) {
    const char* name = DataFile(n).name;
    const fs::path to = dir / name;
    // Anything of that name (a file, a link, even a broken one) is the player's.
    if (fs::symlink_status(to, ec).type() != fs::file_type::not_found) continue;
    const fs::path from = installed / name;
    if (!fs::is_regular_file(from, ec)) continue;
    if (!CopyWhole(from, to, error)) return false;
    added = true;
    if (copied) copied->push_back(name);
  }
  if (added) {
    // The new names on disk, too.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
  }
  return true;
}

}  // namespace keltar
