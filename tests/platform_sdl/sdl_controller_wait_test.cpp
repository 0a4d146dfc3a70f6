// Waits on X11 with a game controller (SDL's virtual one): a controller
// plugged in during a wait is taken then; with one plugged in they sleep,
// and a press or a held arrow's repeat still ends a wait for input. The
// controller's device node is absent, stood in by a FIFO, or a FIFO that
// hangs up as a node does when its device is unplugged. Runs under a
// virtual X server of its own (Xvfb); skipped where there is none.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl_platform.h"
#include "platform/virtual_controller.h"
#include "tests/platform_sdl/own_x_server.h"
#include "tests/platform_sdl/scoped_env.h"

namespace keltar {
namespace {

// The times the calling thread went to sleep: its wake-ups.
long Wakeups() {
  std::ifstream status("/proc/thread-self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
  }
  return -1;
}

// The back end on an X server of its own, and SDL's virtual controller to
// plug in.
class VirtualPadOnX : public OwnXServer {
 protected:
  void SetUp() override {
    // SDL passes controller events on only to a window with the keyboard
    // focus, which nothing gives it on a bare X server.
    env_.Set("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
    OwnXServer::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    char dir[] = "/tmp/keltar-pad.XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
  }
  void TearDown() override {
    if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    OwnXServer::TearDown();
    if (writer_ >= 0) close(writer_);
    for (const std::string& f : files_) unlink(f.c_str());
    if (!dir_.empty()) rmdir(dir_.c_str());
  }
  void Plug() {
    index_ = AttachVirtualController("keltar test pad");
    ASSERT_GE(index_, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(index_);
    ASSERT_NE(joystick_, nullptr) << SDL_GetError();
  }
  // A file in the test's folder, removed after the test.
  std::string File(const std::string& name) {
    files_.push_back(dir_ + "/" + name);
    return files_.back();
  }
  // Presses or lets go of a button as the controller would, its node (when
  // it has one) turning readable.
  void Set(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    if (writer_ >= 0) {
      ASSERT_EQ(write(writer_, "r", 1), 1);
    }
  }

  ScopedEnv env_;
  std::string dir_;
  std::vector<std::string> files_;
  int writer_ = -1;  // the controller's FIFO, when one stands in for its node
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

using ControllerPlugIn = VirtualPadOnX;

TEST_F(ControllerPlugIn, AControllerPluggedInDuringAWaitIsTakenThen) {
  ASSERT_TRUE(platform_->WatchControllerFolder(dir_, {"event"}));
  platform_->PollKeystroke();  // SDL looked just now: its next look by the clock is far off
  std::thread plugger([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Plug();
    close(creat(File("event3").c_str(), 0600));  // its node appears
  });
  platform_->IdleUntil(platform_->Now() + 0.4);
  plugger.join();
  EXPECT_EQ(platform_->Controllers(), 1);  // without a look after the wait
}

enum class Node { kNone, kFifo, kHungUp };

class ControllerWait : public VirtualPadOnX, public ::testing::WithParamInterface<Node> {
 protected:
  void SetUp() override {
    VirtualPadOnX::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (GetParam() != Node::kNone) {
      const std::string fifo = File("pad");
      ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
      writer_ = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
      ASSERT_GE(writer_, 0);
      platform_->SetControllerNodes([fifo](SDL_GameController*) { return fifo; });
    }
    Plug();
    if (HasFatalFailure()) return;
    for (int i = 0; i < 20 && platform_->Controllers() == 0; ++i) {
      SDL_Delay(2);
      platform_->PollKeystroke();
    }
    ASSERT_EQ(platform_->Controllers(), 1);
    if (GetParam() == Node::kHungUp) {
      close(writer_);
      writer_ = -1;
    }
  }
  // An idle wait of `seconds` with the button pressed a little way into it,
  // from another thread; what the wait took.
  double IdleWithPress(double seconds, SDL_GameControllerButton button) {
    std::thread presser([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      Set(button, true);
    });
    const double start = platform_->Now();
    platform_->IdleUntil(start + seconds);
    presser.join();
    return platform_->Now() - start;
  }
};

TEST_P(ControllerWait, AnIdleWaitSleepsAndEndsAtAPressOrARepeat) {
  // Nothing comes: a controller with a node costs no wake-ups of its own;
  // one without is looked at every 8 ms, not every millisecond.
  const double kIdle = 0.25;
  const long most = GetParam() == Node::kFifo ? 5 : long(kIdle / 0.008) + 8;
  const long before = Wakeups();
  platform_->IdleUntil(platform_->Now() + kIdle);
  EXPECT_LE(Wakeups() - before, most);

  // A press ends a long wait for input.
  EXPECT_LT(IdleWithPress(3, SDL_CONTROLLER_BUTTON_A), 1.5);
  EXPECT_EQ(platform_->PollKeystroke(), Keystroke::Ordinary(13));
  Set(SDL_CONTROLLER_BUTTON_A, false);

  // So does a held arrow's repeat, which comes without anything from the
  // controller.
  EXPECT_LT(IdleWithPress(3, SDL_CONTROLLER_BUTTON_DPAD_DOWN), 1.5);
  EXPECT_EQ(platform_->PollKeystroke(), Keystroke::Extended(80));
  const double start = platform_->Now();
  platform_->IdleUntil(start + 3);
  EXPECT_LT(platform_->Now() - start, ControllerKeys::kRepeatDelay + 0.25);
  EXPECT_EQ(platform_->PollKeystroke(), Keystroke::Extended(80));
  Set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
}

INSTANTIATE_TEST_SUITE_P(Nodes, ControllerWait,
                         ::testing::Values(Node::kNone, Node::kFifo, Node::kHungUp),
                         [](const auto& info) {
                           switch (info.param) {
                             case Node::kNone:
                               return "NoNode";
                             case Node::kFifo:
                               return "Node";
                             default:
                               return "NodeHungUp";
                           }
                         });

}  // namespace
}  // namespace keltar
