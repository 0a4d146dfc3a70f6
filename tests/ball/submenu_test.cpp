#include <gtest/gtest.h>

#include "ball_fixture.h"

namespace keltar::testing {
namespace {

class BallSubmenuTest : public BallFixture {};

// Until the game is built its entry goes straight back: the main menu keeps
// polling with the bar where it was, and the menu screen is not rebuilt.
TEST_F(BallSubmenuTest, EnterComesBackToThePollingMenu) {
  EnterSubmenu();
  Keys({kDown});
  int entry = 0;
  At(p_.ScriptTime() + 0.2, [&](Machine& m) { entry = MainMenuBarEntry(m); });
  StopAt(p_.ScriptTime() + 0.3);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(entry, kMenuEntry + 1);
}

}  // namespace
}  // namespace keltar::testing
