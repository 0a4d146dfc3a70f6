// What the browser's C library lacks: getrandom, from the browser's
// crypto.getRandomValues as getentropy takes it (at most 256 bytes a call),
// and link: the browser's file systems have no hard links, so a new file is
// given its name by moving it there, unless that name is taken.
#include <errno.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>

extern "C" ssize_t getrandom(void* buffer, std::size_t length, unsigned /*flags*/) {
  auto* out = static_cast<unsigned char*>(buffer);
  for (std::size_t done = 0; done < length;) {
    const std::size_t n = std::min<std::size_t>(256, length - done);
    if (getentropy(out + done, n) != 0) return -1;
    done += n;
  }
  return ssize_t(length);
}

extern "C" int link(const char* existing, const char* name) {
  struct stat st {};
  if (::lstat(name, &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(existing, name);
}
