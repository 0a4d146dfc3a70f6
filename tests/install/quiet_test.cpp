// In normal use keltar writes nothing to the terminal it was started from:
// the libraries beneath SDL keep their complaints to themselves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/sdl_platform.h"
#include "tests/platform_sdl/scoped_env.h"

namespace keltar {
namespace {

// What the body writes on standard error.
template <typename Body>
std::string StandardError(Body body) {
  char path[] = "/tmp/keltar_quiet_XXXXXX";
  const int fd = mkstemp(path);
  const int saved = dup(2);
  dup2(fd, 2);
  body();
  dup2(saved, 2);
  close(saved);
  close(fd);
  std::ifstream in(path);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  unlink(path);
  return text;
}

TEST(QuietStart, ATonePlayedThroughAlsaPrintsNothingWithOrWithoutASoundCard) {
  // Through SDL's ALSA driver, and through the speaker's own ALSA device
  // (and whatever it falls back on when that cannot be opened).
  for (const char* driver : {"alsa", static_cast<const char*>(nullptr)}) {
    ScopedEnv env;
    env.Set("SDL_AUDIODRIVER", driver);
    const std::string err = StandardError([] {
      SdlPlatform platform;
      platform.StartTone(440, 0.01);
      SDL_Delay(30);
    });
    EXPECT_EQ(err, "") << (driver ? driver : "(no SDL driver named)");
  }
}

}  // namespace
}  // namespace keltar
