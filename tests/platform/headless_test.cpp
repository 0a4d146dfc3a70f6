#include <gtest/gtest.h>

#include "platform/headless_platform.h"

namespace keltar {
namespace {

TEST(HeadlessPlatform, ScriptedKeysArriveAtTheirTimesInOrder) {
  HeadlessPlatform p(100);
  p.Wait(1.0).Char('a', 0.5).Key(Keystroke::Extended(72));
  p.PressAt(0.2, Keystroke::Ordinary('z'));
  EXPECT_FALSE(p.PollKeystroke());
  p.SleepUntil(0.2);
  EXPECT_EQ(p.PollKeystroke()->code, 'z');
  p.SleepUntil(1.4);
  EXPECT_EQ(p.PollKeystroke()->code, 'a');
  EXPECT_FALSE(p.PollKeystroke());
  p.SleepUntil(1.5);
  EXPECT_EQ(*p.PollKeystroke(), Keystroke::Extended(72));
  EXPECT_DOUBLE_EQ(p.TimeOfDay(), 101.5);
}

TEST(HeadlessPlatform, HooksRunInTimeOrderAndTheLimitStopsARun) {
  HeadlessPlatform p;
  std::vector<double> ran;
  p.At(2, [&] { ran.push_back(p.Now()); });
  p.At(1, [&] { ran.push_back(p.Now()); });
  p.SleepUntil(5);
  EXPECT_EQ(ran, (std::vector<double>{1, 2}));
  p.SetTimeLimit(6);
  EXPECT_THROW(p.SleepUntil(7), HeadlessTimeLimit);
}

}  // namespace
}  // namespace keltar
