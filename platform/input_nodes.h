#pragma once
// The device nodes of input devices (a game controller's evdev or hidraw
// node) that a wait sleeps on beside the display server's connection. A
// node turns readable when its device reports something; the kernel hands
// every report to each reader of the node, so SDL still finds it on its own
// descriptor of the same device when it next looks. What comes here is only
// a wake-up and is read away unlooked at.
#include <poll.h>

#include <map>
#include <string>
#include <vector>

namespace keltar {

class InputNodes {
 public:
  InputNodes() = default;
  ~InputNodes() { Clear(); }
  InputNodes(const InputNodes&) = delete;
  InputNodes& operator=(const InputNodes&) = delete;

  // Opens the node at path for device id, in place of one it had. False
  // when the path is empty or the node cannot be opened (no such node, no
  // permission): that device has to be looked at on a timer.
  bool Add(int id, const std::string& path);
  void Remove(int id);
  void Clear();
  // False also once its node hung up (the device was unplugged).
  bool Watches(int id) const { return fds_.count(id) != 0; }
  int Count() const { return int(fds_.size()); }

  enum class Woken {
    kTime,     // the time passed, nothing came
    kDisplay,  // the display connection has something to read, or a signal came
    kDevice,   // a node had something, or hung up
  };
  // Sleeps until the display connection (display_fd; -1 for none) or, with
  // devices, one of the nodes has something to read, or until `seconds`
  // have passed. What came on the nodes is read away; a node that hung up
  // is closed and no longer watched.
  Woken Wait(int display_fd, double seconds, bool devices = true);

 private:
  // Reads what the node has; false when it hung up.
  static bool Drain(int fd);

  std::map<int, int> fds_;  // device id -> descriptor
  std::vector<pollfd> poll_;
  std::vector<int> ids_;  // the device of each node in poll_ (after the display)
};

}  // namespace keltar
