#include "platform/input_nodes.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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
  for (std::size_t i = 1; i < poll_.size(); ++i) {
    const pollfd& p = poll_[i];
    if (p.revents == 0) continue;
    device = true;
    if ((p.revents & POLLNVAL) != 0) {
      fds_.erase(ids_[i - 1]);  // no longer open: nothing to close
    } else if (!Drain(p.fd)) {
      Remove(ids_[i - 1]);
    }
  }
  return device ? Woken::kDevice : Woken::kDisplay;
}

}  // namespace keltar
