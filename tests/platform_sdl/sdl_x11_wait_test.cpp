// The waits of the SDL back end on an X server: they sleep on the server's
// connection themselves. Runs under a virtual X server of its own (Xvfb);
// skipped where there is none.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/sdl_platform.h"
#include "tests/platform_sdl/own_x_server.h"

namespace keltar {
namespace {

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

using X11Wait = OwnXServer;

TEST_F(X11Wait, AnIdleWaitEndsAtAKeySentThroughTheServerAndOtherwiseSleepsItsTime) {
  // Nothing comes: the wait lasts its time, asleep.
  double t0 = platform_->Now(), c0 = CpuSeconds();
  platform_->IdleUntil(t0 + 0.3);
  EXPECT_GE(platform_->Now(), t0 + 0.3);
  EXPECT_LT(platform_->Now(), t0 + 0.35);
  EXPECT_LT(CpuSeconds() - c0, 0.03);

  // A key sent a tenth of a second into a wait of two seconds ends it.
  std::thread sender([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    SendKey(XK_Down);
  });
  t0 = platform_->Now();
  platform_->IdleUntil(t0 + 2);
  sender.join();
  EXPECT_GE(platform_->Now(), t0 + 0.09);
  EXPECT_LT(platform_->Now(), t0 + 0.6);
  EXPECT_EQ(platform_->PollKeystroke(), Keystroke::Extended(80));
}

TEST_F(X11Wait, APlainWaitLastsItsTimeAsleepWhileAKeyIsPending) {
  SendKey(XK_Up);
  const double t_sent = platform_->Now();
  platform_->IdleUntil(t_sent + 2);  // the key is in the buffer now
  ASSERT_LT(platform_->Now(), t_sent + 1);
  const double t0 = platform_->Now(), c0 = CpuSeconds();
  platform_->SleepUntil(t0 + 0.3);
  EXPECT_GE(platform_->Now(), t0 + 0.3);
  EXPECT_LT(CpuSeconds() - c0, 0.03);  // asleep, not spinning on the key
  EXPECT_EQ(platform_->PollKeystroke(), Keystroke::Extended(72));  // and kept
}

}  // namespace
}  // namespace keltar
