#include "platform/sdl_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl_platform.h"
#include "platform/virtual_controller.h"
#include "tests/platform_sdl/scoped_env.h"

namespace keltar {
namespace {

std::vector<Keystroke> Drain(KeyBuffer& keys) {
  std::vector<Keystroke> out;
  while (auto k = keys.Pop()) out.push_back(*k);
  return out;
}

const Keystroke kUp = Keystroke::Extended(72), kDown = Keystroke::Extended(80),
                kLeft = Keystroke::Extended(75), kRight = Keystroke::Extended(77);

TEST(ControllerMapping, ButtonsGiveTheKeysOfTheGames) {
  struct {
    SDL_GameControllerButton button;
    std::optional<Keystroke> key, arrow;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_A, Keystroke::Ordinary(13), std::nullopt},
      {SDL_CONTROLLER_BUTTON_B, Keystroke::Ordinary(27), std::nullopt},
      {SDL_CONTROLLER_BUTTON_BACK, Keystroke::Ordinary(27), std::nullopt},
      {SDL_CONTROLLER_BUTTON_X, Keystroke::Ordinary(' '), std::nullopt},
      {SDL_CONTROLLER_BUTTON_Y, Keystroke::Ordinary('s'), std::nullopt},
      {SDL_CONTROLLER_BUTTON_START, Keystroke::Ordinary('p'), std::nullopt},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, std::nullopt, kUp},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, std::nullopt, kDown},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, std::nullopt, kLeft},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, std::nullopt, kRight},
      {SDL_CONTROLLER_BUTTON_GUIDE, std::nullopt, std::nullopt},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, std::nullopt, std::nullopt},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeystrokeOfButton(c.button), c.key) << int(c.button);
    EXPECT_EQ(ArrowOfButton(c.button), c.arrow) << int(c.button);
  }
}

TEST(ControllerMapping, StickPointsPastItsDeadZoneAlongTheStrongerAxis) {
  struct {
    int x, y, before, arrow;
  } cases[] = {
      {0, 0, 0, 0},
      {15999, 0, 0, 0},  // inside the dead zone
      {16000, 0, 0, 77},
      {-20000, 0, 0, 75},
      {0, -32768, 0, 72},  // SDL's y grows downwards
      {0, 32767, 0, 80},
      {30000, -20000, 0, 77},  // the stronger axis wins
      {-20000, 30000, 0, 80},
      {13000, 0, 77, 77},  // coming back: held until below the release level
      {11999, 0, 77, 0},
      {13000, 0, 0, 0},
      {5000, 20000, 77, 80},  // swung round to another side
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ArrowOfStick(c.x, c.y, c.before), c.arrow)
        << c.x << "," << c.y << " from " << c.before;
  }
}

TEST(ControllerKeys, AHeldArrowRepeatsLikeAHeldKeyUntilLetGo) {
  ControllerKeys pad;
  KeyBuffer keys;
  const double d = ControllerKeys::kRepeatDelay, r = ControllerKeys::kRepeatInterval;
  pad.Button(1, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true, 10.0, keys);
  EXPECT_EQ(Drain(keys), std::vector<Keystroke>{kDown});
  pad.Tick(10.0 + d - 0.01, keys);
  EXPECT_TRUE(Drain(keys).empty());  // no repeat before the delay
  for (int i = 0; i < 3; ++i) pad.Tick(10.0 + d + i * r + 0.001, keys);
  EXPECT_EQ(Drain(keys), (std::vector<Keystroke>{kDown, kDown, kDown}));
  // A game busy for a second gets one repeat, not a burst.
  pad.Tick(12.0, keys);
  pad.Tick(12.0 + r / 2, keys);
  EXPECT_EQ(Drain(keys), std::vector<Keystroke>{kDown});

  // The stick pressed meanwhile takes the repeat over; letting it go ends
  // the repeat although the D-pad is still down, as on a keyboard.
  pad.Axis(1, SDL_CONTROLLER_AXIS_LEFTX, -32768, 13.0, keys);
  pad.Tick(13.0 + d, keys);
  EXPECT_EQ(Drain(keys), (std::vector<Keystroke>{kLeft, kLeft}));
  pad.Axis(1, SDL_CONTROLLER_AXIS_LEFTX, 0, 14.0, keys);
  pad.Tick(20.0, keys);
  EXPECT_TRUE(Drain(keys).empty());
  EXPECT_FALSE(pad.Repeating());

  // Letting go of an arrow that does not repeat changes nothing; letting go
  // of the repeating one, or unplugging its controller, stops it.
  pad.Button(2, SDL_CONTROLLER_BUTTON_DPAD_UP, true, 30.0, keys);
  pad.Button(1, SDL_CONTROLLER_BUTTON_DPAD_DOWN, false, 30.1, keys);
  EXPECT_TRUE(pad.Repeating());
  pad.Button(2, SDL_CONTROLLER_BUTTON_DPAD_UP, false, 30.2, keys);
  EXPECT_FALSE(pad.Repeating());
  pad.Button(2, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true, 31.0, keys);
  pad.Removed(2);
  EXPECT_FALSE(pad.Repeating());
  EXPECT_EQ(Drain(keys), (std::vector<Keystroke>{kUp, kRight}));

  // Other buttons type once, on press only; the right stick does not steer.
  pad.Button(1, SDL_CONTROLLER_BUTTON_A, true, 40.0, keys);
  pad.Button(1, SDL_CONTROLLER_BUTTON_A, false, 40.1, keys);
  pad.Axis(1, SDL_CONTROLLER_AXIS_RIGHTX, 32767, 40.2, keys);
  pad.Tick(45.0, keys);
  EXPECT_EQ(Drain(keys), std::vector<Keystroke>{Keystroke::Ordinary(13)});
}

// --- a virtual controller through the real back end ---

class VirtualController : public ::testing::Test {
 protected:
  void SetUp() override {
    env_.Set("SDL_VIDEODRIVER", "offscreen");
    env_.Set("SDL_AUDIODRIVER", "dummy");
    // SDL passes controller events on only to a window with the keyboard
    // focus, and an off-screen window never gets it.
    env_.Set("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
    ASSERT_TRUE(platform_.OpenDisplay()) << SDL_GetError();
  }
  void TearDown() override {
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
  }
  // Plugs in a controller with every button and axis; returns its joystick.
  SDL_Joystick* Plug() {
    index_ = AttachVirtualController("keltar test pad");
    if (index_ < 0) return nullptr;
    return SDL_JoystickOpen(index_);
  }
  void Unplug(SDL_Joystick* joystick) {
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index_);
    index_ = -1;
  }
  std::vector<Keystroke> Poll() {
    std::vector<Keystroke> got;
    for (int i = 0; i < 3; ++i) {
      SDL_Delay(2);  // past the back end's shortest time between looks at events
      while (auto k = platform_.PollKeystroke()) got.push_back(*k);
    }
    return got;
  }

  ScopedEnv env_;  // before the platform: restored after it is gone
  SdlPlatform platform_;
  int index_ = -1;
};

TEST_F(VirtualController, ButtonsAndStickArriveAsKeystrokesAndItMayComeAndGo) {
  EXPECT_TRUE(Poll().empty());
  EXPECT_EQ(platform_.Controllers(), 0);
  for (int round = 0; round < 2; ++round) {
    SDL_Joystick* joystick = Plug();
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    Poll();
    ASSERT_EQ(platform_.Controllers(), 1) << "round " << round;
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    EXPECT_EQ(Poll(), std::vector<Keystroke>{Keystroke::Ordinary(13)});
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
    EXPECT_EQ(Poll(), std::vector<Keystroke>{Keystroke::Ordinary('p')});
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 32767);
    EXPECT_EQ(Poll(), std::vector<Keystroke>{kDown});
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    Poll();
    Unplug(joystick);
    Poll();
    EXPECT_EQ(platform_.Controllers(), 0) << "round " << round;
  }
}

TEST_F(VirtualController, AHeldArrowEndsAWaitForInputWhenItRepeats) {
  SDL_Joystick* joystick = Plug();
  ASSERT_NE(joystick, nullptr) << SDL_GetError();
  Poll();
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
  EXPECT_EQ(Poll(), std::vector<Keystroke>{kDown});
  // A menu waiting for a key: the repeat comes as a held key's would,
  // although the controller sends nothing new.
  const double start = platform_.Now();
  platform_.IdleUntil(start + 3.0);
  EXPECT_LT(platform_.Now() - start, ControllerKeys::kRepeatDelay + 0.25);
  EXPECT_EQ(platform_.PollKeystroke(), kDown);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0);
  Poll();
  Unplug(joystick);
}

}  // namespace
}  // namespace keltar
