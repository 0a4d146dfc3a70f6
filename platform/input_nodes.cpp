#include "platform/input_nodes.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace keltar {

bool InputNodes::Add(int id, const std::string& path) {
  Remove(id);
  if (path.empty()) return false;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  fds_[id] = fd;
  return true;
}

void InputNodes::Remove(int id) {
  const auto it = fds_.find(id);
  if (it == fds_.end()) return;
  close(it->second);
  fds_.erase(it);
}

void InputNodes::Clear() {
  for (const auto& [id, fd] : fds_) close(fd);
  fds_.clear();
  if (folders_fd_ >= 0) close(folders_fd_);
  folders_fd_ = -1;
  prefixes_.clear();
}

bool InputNodes::WatchFolder(const std::string& folder, const std::vector<std::string>& prefixes) {
  if (folders_fd_ < 0) folders_fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (folders_fd_ < 0) return false;
  const int wd = inotify_add_watch(
      folders_fd_, folder.c_str(),
      IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM | IN_ONLYDIR);
  if (wd < 0) return false;
  prefixes_[wd] = prefixes;
  return true;
}

bool InputNodes::NodesChanged() {
  bool node = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = read(folders_fd_, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
      inotify_event e;
      std::memcpy(&e, buffer + at, sizeof e);
      const std::string_view name(buffer + at + sizeof e, strnlen(buffer + at + sizeof e, e.len));
      at += ssize_t(sizeof e + e.len);
      if ((e.mask & IN_Q_OVERFLOW) != 0) node = true;  // changes were lost: one may be a node
      const auto it = prefixes_.find(e.wd);
      if (it == prefixes_.end()) continue;
      for (const std::string& p : it->second) node = node || name.rfind(p, 0) == 0;
    }
  }
  return node;
}

bool InputNodes::Drain(int fd) {
  // Any size of at least one event will do: an event node hands out whole
  // events, a raw HID node one report per read.
  char buffer[4096];
  // A device that reports without a pause is read for a while, not forever.
  for (int i = 0; i < 64; ++i) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0 || (n < 0 && errno == EINTR)) continue;
    // The end of the data (0) or an error such as ENODEV: the device is gone.
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
  return true;
}

InputNodes::Woken InputNodes::Wait(int display_fd, double seconds, bool devices) {
  poll_.clear();
  ids_.clear();
  poll_.push_back({display_fd, POLLIN, 0});  // a negative descriptor is left out by ppoll
  poll_.push_back({folders_fd_, POLLIN, 0});
  if (devices) {
    for (const auto& [id, fd] : fds_) {
      poll_.push_back({fd, POLLIN, 0});
      ids_.push_back(id);
    }
  }
  seconds = std::max(seconds, 0.0);
  timespec ts{};
  ts.tv_sec = time_t(seconds);
  ts.tv_nsec = std::min(999999999L, long((seconds - double(ts.tv_sec)) * 1e9));
  const int n = ppoll(poll_.data(), poll_.size(), &ts, nullptr);
  if (n == 0) return Woken::kTime;
  if (n < 0) return Woken::kDisplay;  // a signal, which SDL turns into an event
  bool device = false;
  for (std::size_t i = 2; i < poll_.size(); ++i) {
    const pollfd& p = poll_[i];
    if (p.revents == 0) continue;
    device = true;
    if ((p.revents & POLLNVAL) != 0) {
      fds_.erase(ids_[i - 2]);  // no longer open: nothing to close
    } else if (!Drain(p.fd)) {
      Remove(ids_[i - 2]);
    }
  }
  // One answer for what came together, the one that asks for the most.
  if (poll_[1].revents != 0 && NodesChanged()) return Woken::kPlugged;
  if (device) return Woken::kDevice;
  if (poll_[0].revents != 0 || poll_[1].revents == 0) return Woken::kDisplay;
  return Woken::kOther;
}

}  // namespace keltar
