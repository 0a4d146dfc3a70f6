// The device nodes a wait sleeps on, with a FIFO standing in for a
// controller's node and a pipe for the display connection.
#include "platform/input_nodes.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace keltar {
namespace {

using Woken = InputNodes::Woken;

int OpenDescriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d) != nullptr) ++n;
    closedir(d);
  }
  return n;
}

class InputNodesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/keltar-nodes.XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    fifo_ = dir_ + "/pad";
    ASSERT_EQ(mkfifo(fifo_.c_str(), 0600), 0);
    // Read and write, so that it opens without a reader; the one writer
    // there is.
    writer_ = open(fifo_.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer_, 0);
  }
  void TearDown() override {
    if (writer_ >= 0) close(writer_);
    unlink(fifo_.c_str());
    rmdir(dir_.c_str());
  }
  void Report(std::size_t bytes) {
    const std::vector<char> data(bytes, 1);
    ASSERT_EQ(write(writer_, data.data(), bytes), ssize_t(bytes));
  }

  std::string dir_, fifo_;
  int writer_ = -1;
};

TEST_F(InputNodesTest, AWaitEndsWhenANodeHasSomethingAndWhatCameIsReadAway) {
  InputNodes nodes;
  EXPECT_FALSE(nodes.Add(1, ""));  // a controller without a node
  EXPECT_FALSE(nodes.Add(2, dir_ + "/missing"));
  ASSERT_TRUE(nodes.Add(3, fifo_));
  EXPECT_FALSE(nodes.Watches(1));
  EXPECT_FALSE(nodes.Watches(2));
  EXPECT_TRUE(nodes.Watches(3));
  EXPECT_EQ(nodes.Wait(-1, 0), Woken::kTime);

  // More than one read takes, all of it taken at the first wake-up.
  Report(10000);
  EXPECT_EQ(nodes.Wait(-1, 5), Woken::kDevice);
  EXPECT_EQ(nodes.Wait(-1, 0), Woken::kTime);
  EXPECT_TRUE(nodes.Watches(3));

  // Left out of a wait, the node does not end it and keeps what came.
  Report(24);
  EXPECT_EQ(nodes.Wait(-1, 0, false), Woken::kTime);
  EXPECT_EQ(nodes.Wait(-1, 5), Woken::kDevice);

  // The display connection ends a wait as before, with or without nodes.
  int display[2];
  ASSERT_EQ(pipe(display), 0);
  ASSERT_EQ(write(display[1], "e", 1), 1);
  EXPECT_EQ(nodes.Wait(display[0], 5), Woken::kDisplay);
  EXPECT_EQ(nodes.Wait(display[0], 5, false), Woken::kDisplay);
  close(display[0]);
  close(display[1]);
}

TEST_F(InputNodesTest, ANodeThatHungUpWakesOnceAndIsNoLongerWatched) {
  InputNodes nodes;
  ASSERT_TRUE(nodes.Add(1, fifo_));
  Report(24);  // what came before the device went is read away too
  close(writer_);
  writer_ = -1;
  EXPECT_EQ(nodes.Wait(-1, 5), Woken::kDevice);
  EXPECT_FALSE(nodes.Watches(1));
  EXPECT_EQ(nodes.Count(), 0);
  EXPECT_EQ(nodes.Wait(-1, 0), Woken::kTime);  // no wake-up after wake-up
}

TEST_F(InputNodesTest, EveryNodeIsClosedWhenItsDeviceGoesOrIsOpenedAgain) {
  const int before = OpenDescriptors();
  {
    InputNodes nodes;
    ASSERT_TRUE(nodes.Add(1, fifo_));
    ASSERT_TRUE(nodes.Add(1, fifo_));  // the same device plugged in again
    ASSERT_TRUE(nodes.Add(2, fifo_));
    EXPECT_EQ(OpenDescriptors(), before + 2);
    nodes.Remove(2);
    nodes.Remove(5);  // not there
    EXPECT_EQ(OpenDescriptors(), before + 1);
    EXPECT_EQ(nodes.Count(), 1);
    ASSERT_TRUE(nodes.Add(3, fifo_));
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(InputNodesTest, AWaitEndsWhenANodeComesOrGoesInAWatchedFolder) {
  InputNodes nodes;
  EXPECT_FALSE(nodes.WatchFolder(dir_ + "/missing", {"event"}));
  ASSERT_TRUE(nodes.WatchFolder(dir_, {"event", "hidraw"}));
  const std::string event = dir_ + "/event7", mouse = dir_ + "/mouse0";
  const struct {
    const char* what;
    std::function<int()> change;
    Woken woken;
  } cases[] = {
      {"another node comes", [&] { return close(creat(mouse.c_str(), 0600)); }, Woken::kOther},
      {"a node comes", [&] { return close(creat(event.c_str(), 0600)); }, Woken::kPlugged},
      {"it may be read now", [&] { return chmod(event.c_str(), 0660); }, Woken::kPlugged},
      {"it goes", [&] { return unlink(event.c_str()); }, Woken::kPlugged},
      {"the other goes", [&] { return unlink(mouse.c_str()); }, Woken::kOther},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(c.change(), 0) << c.what;
    EXPECT_EQ(nodes.Wait(-1, 5), c.woken) << c.what;
    EXPECT_EQ(nodes.Wait(-1, 0), Woken::kTime) << c.what;  // taken in at once
  }
}

}  // namespace
}  // namespace keltar
