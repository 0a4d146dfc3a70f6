#pragma once
// A test fixture: keltar's SDL back end with its window on an X server that
// the test starts for itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdl_platform.h"

// After keltar's own headers: X defines names such as None and Bool.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace keltar {

// The SDL back end with its window on a virtual X server of its own (Xvfb,
// on a free display); the test is skipped where there is none.
class OwnXServer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb";
    // Xvfb picks a free display and writes its number to the pipe.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    xvfb_ = fork();
    ASSERT_GE(xvfb_, 0);
    if (xvfb_ == 0) {
      close(fds[0]);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      const std::string fd = std::to_string(fds[1]);
      execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
            "-nolisten", "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The number comes in two writes, the digits and then a newline. The
    // pipe stays open until both came: a server whose second write finds it
    // closed dies of it (seen when many tests start servers at once).
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (c != '\n' || number.empty()) GTEST_SKIP() << "Xvfb did not start";
    display_ = ":" + number;
    if (const char* d = std::getenv("DISPLAY")) saved_display_ = d;
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform_ = std::make_unique<SdlPlatform>();
    ASSERT_TRUE(platform_->OpenDisplay()) << SDL_GetError();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(platform_->window(), &info));
    window_ = info.info.x11.window;
    platform_->SleepUntil(platform_->Now() + 0.2);  // the window is mapped
  }
  void TearDown() override {
    platform_.reset();
    if (xvfb_ > 0) {
      kill(xvfb_, SIGTERM);
      waitpid(xvfb_, nullptr, 0);
    }
    if (!display_.empty()) {
      if (saved_display_) {
        setenv("DISPLAY", saved_display_->c_str(), 1);
      } else {
        unsetenv("DISPLAY");
      }
      unsetenv("SDL_VIDEODRIVER");
      unsetenv("SDL_AUDIODRIVER");
    }
  }

  // Sends the window a press of the key from a connection of its own, as
  // another program would.
  void SendKey(KeySym sym) {
    ::Display* x = XOpenDisplay(display_.c_str());
    ASSERT_NE(x, nullptr);
    XKeyEvent e{};
    e.type = KeyPress;
    e.display = x;
    e.window = window_;
    e.root = DefaultRootWindow(x);
    e.same_screen = True;
    e.keycode = XKeysymToKeycode(x, sym);
    XSendEvent(x, window_, True, KeyPressMask, reinterpret_cast<XEvent*>(&e));
    XCloseDisplay(x);
  }

  pid_t xvfb_ = -1;
  std::string display_;
  std::optional<std::string> saved_display_;
  std::unique_ptr<SdlPlatform> platform_;
  ::Window window_ = 0;
};

}  // namespace keltar
