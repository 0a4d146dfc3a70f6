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
  // Closes every node and stops watching the folders.
  void Clear();
  // Watches a folder where the nodes of devices appear as they are plugged
  // in (/dev/input for event nodes, /dev for raw HID nodes): a node whose
  // name begins with one of the prefixes coming, going or getting its
  // permissions ends a wait. False when the folder cannot be watched.
  bool WatchFolder(const std::string& folder, const std::vector<std::string>& prefixes);
  // False also once its node hung up (the device was unplugged).
  bool Watches(int id) const { return fds_.count(id) != 0; }
  int Count() const { return int(fds_.size()); }

  enum class Woken {
    kTime,     // the time passed, nothing came
    kDisplay,  // the display connection has something to read, or a signal came
    kDevice,   // a node had something, or hung up (the display may have something too)
    kPlugged,  // a node came, went or changed in a watched folder (and maybe all the rest)
    kOther,    // only something else changed in a watched folder
  };
  // Sleeps until the display connection (display_fd; -1 for none) or, with
  // devices, one of the nodes has something to read, or until `seconds`
  // have passed, or a watched folder changed. What came on the nodes is read
  // away; a node that hung up is closed and no longer watched.
  Woken Wait(int display_fd, double seconds, bool devices = true);

 private:
  // Reads what the node has; false when it hung up.
  static bool Drain(int fd);
  // Reads the changes of the watched folders; true when one was to a node.
  bool NodesChanged();

  int folders_fd_ = -1;  // the watch of the folders, -1 before the first
  std::map<int, std::vector<std::string>> prefixes_;  // of each watched folder

  std::map<int, int> fds_;  // device id -> descriptor
  std::vector<pollfd> poll_;
  std::vector<int> ids_;  // the device of each node in poll_ (after the display and the folders)
};

}  // namespace keltar
