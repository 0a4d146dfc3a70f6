/*
 * Feeds script text to ParseScript and checks the timed events it yields, or the message that
 * names the bad line; no game is run.
 */
#include "tools/runner/script.h"

#include <gtest/gtest.h>

namespace keltar {
namespace {

TEST(Script, KeysWaitsShotsAndTheEnd) {
  std::string error;
  auto s = ParseScript(
      "# the menu\n"
      "key Down Enter   # two keys\n"
      "wait 2\n"
      "shot a.png\n"
      "type Hä\n"
      "key F7 P Esc\n",
      &error);
  ASSERT_TRUE(s) << error;
  // Two keys, the shot, two typed letters and three keys; the wait adds no event and only moves
  // the clock.
  ASSERT_EQ(s->events.size(), 8u);
  EXPECT_EQ(s->events[0].key, Keystroke::Extended(80));
  EXPECT_DOUBLE_EQ(s->events[0].at, 0.5);
  EXPECT_EQ(s->events[1].key, Keystroke::Ordinary(13));
  EXPECT_DOUBLE_EQ(s->events[1].at, 0.55);
  EXPECT_EQ(s->events[2].kind, ScriptEvent::kShot);
  // The second key at 0.55 takes 0.05 s, and the wait adds 2: 0.55 + 0.05 + 2 = 2.6.
  EXPECT_DOUBLE_EQ(s->events[2].at, 2.6);
  EXPECT_EQ(s->events[4].key, Keystroke::Ordinary(0x84));  // ä in code page 437
  EXPECT_EQ(s->events[5].key, Keystroke::Extended(65));
  EXPECT_EQ(s->events[6].key, Keystroke::Ordinary('P'));
  EXPECT_NEAR(s->end, s->events[7].at + 0.05 + 1.0, 1e-9);
}

TEST(Script, BadLinesAreNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {"key Dwn\n", "line 1: unknown key 'Dwn'"},
      {"\nwait\n", "line 2: 'wait' needs seconds"},
      {"jump 3\n", "line 1: unknown command 'jump'"},
      {"end\nkey Up\n", "line 2: nothing may follow 'end'"},
      {"shot\n", "line 1: 'shot' needs a file name"},
  };
  for (const auto& [text, message] : cases) {
    std::string error;
    EXPECT_FALSE(ParseScript(text, &error));
    EXPECT_EQ(error, message);
  }
}

}  // namespace
}  // namespace keltar
