/*
 * Steps a simulated clock and checks what happens at which time: scripted keys, hooks, a time
 * limit and holds. Time moves on when a test sleeps or idles, and a poll finds a key once its time
 * has come. A hold splits the clock in two: wall time runs on while the game's time stands still.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/headless_platform.h"

namespace keltar {
namespace {

TEST(HeadlessPlatform, ScriptedKeysArriveAtTheirTimesInOrder) {
  HeadlessPlatform p(100);
  // 'a' comes at 1.0 and the extended key 0.5 s after it, at 1.5; the 'z' added later is due
  // first.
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

TEST(HeadlessPlatform, AHoldStopsTheGamesClockAndKeysTypedMeanwhileGoElsewhere) {
  HeadlessPlatform p;
  // The hold lasts from 1 to 11 on the wall clock, so game time 2.0 is wall time 12.0, just when
  // 'c' is due.
  p.HoldAt(1.0, 10);
  p.PressAt(0.5, Keystroke::Ordinary('a'));
  p.PressAt(5.0, Keystroke::Ordinary('b'));  // while away
  p.PressAt(12.0, Keystroke::Ordinary('c'));
  double game_during = -1;
  p.At(6.0, [&] { game_during = p.Now(); });
  p.SleepUntil(2.0);  // on the game's clock: 1 s before the hold and 1 s after it
  EXPECT_DOUBLE_EQ(p.Now(), 2.0);
  EXPECT_DOUBLE_EQ(p.WallTime(), 12.0);
  EXPECT_DOUBLE_EQ(game_during, 1.0);
  EXPECT_DOUBLE_EQ(p.TimeOfDay(), 12 * 3600.0 + 2.0);
  std::string typed;
  while (auto k = p.PollKeystroke()) typed += char(k->code);
  EXPECT_EQ(typed, "ac");
  // A poll inside a hold waits it out, as a wait does.
  p.HoldAt(13.0, 4);
  p.IdleUntil(2.5);  // wall clock 12.5
  p.At(13.0, [] {});
  // Game time 3.0 is wall time 13.0, where the second hold begins, so this sleep takes in its 4 s
  // as well.
  p.SleepUntil(3.0);
  EXPECT_DOUBLE_EQ(p.WallTime(), 17.0);
}

}  // namespace
}  // namespace keltar
