#pragma once
// A file that is written beside the one it is meant to become and takes that
// name only once it is whole, so that the name always holds an old file or
// the new one and never a half-written one.
//
// Where the file system allows, the new file has no name while it is
// written (O_TMPFILE): a program killed meanwhile leaves nothing behind.
// Elsewhere it is written under a temporary name, "<name>.<tag>-XXXXXX"
// beside the target, which RemoveStale clears away later. Replacing an
// existing file also passes through that name for the moment between the
// link and the rename.
#include <sys/types.h>

#include <string>

namespace keltar {

class NewFile {
 public:
  NewFile() = default;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  // Closes the file; one that has not taken its target's name goes again.
  ~NewFile();

  // Makes the file for `target` (a path) with the given mode bits less the
  // umask, as creating the target would. `tag` names the temporary name's
  // kind ("saving", "copying"). 0, or the reason (an errno value) why no
  // file could be made.
  int Create(const std::string& target, const std::string& tag, mode_t mode);
  int fd() const { return fd_; }

  // Gives the file its target's name when no file has that name yet: EEXIST
  // when one has, and the file goes.
  int LinkAsNew();
  // The two steps of replacing the target: the file gets its temporary name
  // (nothing to do when it has one), then that name is renamed over the
  // target.
  int LinkTemporary();
  int Replace();

  // Hands the open file over to the caller (after LinkAsNew or Replace).
  int Release();

  // Removes the temporary files of `tag` beside `target` that programs
  // killed in the middle left behind. Only while no other program can be
  // writing one (under the target's lock).
  static void RemoveStale(const std::string& target, const std::string& tag);

 private:
  int fd_ = -1;
  bool unnamed_ = false;
  std::string target_;
  std::string tag_;
  std::string temp_;  // the temporary name, once the file has one
  bool placed_ = false;
};

// The directory a file's path names it in ("." for a bare name).
std::string DirectoryOf(const std::string& path);

}  // namespace keltar
