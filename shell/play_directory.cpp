#include "shell/play_directory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "display/data_files.h"
#include "display/new_file.h"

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

// The pictures of the seven data files that dir lacks ("" when it has both);
// anything of a picture's name counts as there: what it is, the loader says.
std::string MissingPictures(const fs::path& dir) {
  std::string missing;
  for (int n = 1; n <= 7; ++n) {
    if (DataFile(n).channel != 0) continue;
    std::error_code ec;
    if (fs::symlink_status(dir / DataFile(n).name, ec).type() != fs::file_type::not_found) continue;
    missing += (missing.empty() ? "" : " and ") + std::string(DataFile(n).name);
  }
  return missing;
}

}  // namespace

PlayPlan PlanPlay(const PlayPlace& place, const std::vector<fs::path>& candidates) {
  PlayPlan plan{place.dir, place.fill, {}, {}};
  if (place.dir.empty()) {
    plan.error = "HOME is not set; give the directory to play in with --dir DIR";
    return plan;
  }
  std::error_code ec;
  if (!place.fill) {
    if (!fs::is_directory(place.dir, ec)) {
      plan.error = place.dir.string() + " is not a directory";
    } else if (const std::string missing = MissingPictures(place.dir); !missing.empty()) {
      plan.error = place.dir.string() + " lacks the picture" +
                   (missing.find(' ') != std::string::npos ? "s " : " ") + missing +
                   " (a directory to play in holds both pictures; missing level and highscore "
                   "files are made empty)";
    }
    return plan;
  }
  if (const auto installed = FindInstalledData(candidates);
      installed && MissingPictures(*installed).empty()) {
    plan.installed = *installed;
    plan.dirs.pictures = *installed;
    return plan;
  }
  // Without an installation a player's directory of an older keltar, which
  // holds copies of the pictures, still plays.
  if (fs::is_directory(place.dir, ec) && MissingPictures(place.dir).empty()) return plan;
  plan.error = "the installed data files are missing; looked in:";
  for (const fs::path& c : candidates) plan.error += "\n  " + c.string();
  return plan;
}

namespace {

// Copies from to `to` through a new file beside it that is linked to its
// name only once it is whole: the name either does not exist or holds the
// whole file, and an existing name is never replaced. Each copy has a file
// of its own, so two first starts at once both fill the directory.
bool CopyWhole(const fs::path& from, const fs::path& to, std::string* error) {
  std::ifstream in(from, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    *error = "cannot read " + from.string();
    return false;
  }
  const auto fail = [&](const std::string& what, int err) {
    *error = what + " " + to.string() + ": " + std::strerror(err);
    return false;
  };
  NewFile copy;
  if (const int err = copy.Create(to.string(), "copying", 0666); err != 0)
    return fail("cannot create", err);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(copy.fd(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("cannot write", n == 0 ? ENOSPC : errno);
    done += std::size_t(n);
  }
  if (::fsync(copy.fd()) != 0) return fail("cannot write", errno);
  const int err = copy.LinkAsNew();
  // EEXIST: another start made it meanwhile, and theirs stays.
  return err == 0 || err == EEXIST || fail("cannot create", err);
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
    if (DataFile(n).channel == 0) continue;  // the pictures are read where they are installed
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
