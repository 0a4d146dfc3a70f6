// The window and sound as the player asks for them on the command line.
#include <gtest/gtest.h>

#include "platform/sdl_platform.h"
#include "tests/platform_sdl/scoped_env.h"

namespace keltar {
namespace {

class SdlOptionsTest : public ::testing::Test {
 protected:
  // Runs before a test builds its SdlPlatform, so SDL finds these drivers when it starts.
  void SetUp() override {
    env_.Set("SDL_VIDEODRIVER", "offscreen");
    env_.Set("SDL_AUDIODRIVER", "dummy");
  }
  // Outlives the platforms, which are local to the test bodies, so the variables change back only
  // after they are gone.
  ScopedEnv env_;
};

TEST_F(SdlOptionsTest, ScaleAndFullScreenShapeTheWindow) {
  struct {
    SdlOptions options;
    // Expected size, 640 x 480 times the scale; not compared for full screen, hence the zeros
    // there.
    int w, h;
    bool fullscreen;
  } cases[] = {
      {{.scale = 1}, 640, 480, false},
      {{.scale = 3}, 1920, 1440, false},
      {{.scale = 2, .fullscreen = true}, 0, 0, true},
  };
  for (const auto& c : cases) {
    SdlPlatform platform(c.options);
    ASSERT_TRUE(platform.OpenDisplay()) << SDL_GetError();
    EXPECT_EQ(platform.Fullscreen(), c.fullscreen) << c.options.scale;
    if (!c.fullscreen) {
      int w = 0, h = 0;
      SDL_GetWindowSize(platform.window(), &w, &h);
      EXPECT_EQ(w, c.w) << c.options.scale;
      EXPECT_EQ(h, c.h) << c.options.scale;
    }
  }
}

TEST_F(SdlOptionsTest, MuteKeepsTheSoundDeviceClosed) {
  // The order matters: the unmuted platform opens audio first and must shut it down when
  // destroyed, or the muted round would still find it initialised.
  for (bool mute : {false, true}) {
    SdlPlatform platform({.mute = mute});
    const double t0 = platform.Now();
    platform.StartTone(440, 0.2);
    EXPECT_LT(platform.Now() - t0, 0.2) << mute;  // returns at once either way
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO) != 0, !mute) << mute;
  }
}

}  // namespace
}  // namespace keltar
