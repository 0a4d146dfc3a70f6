// The game holds while its window is away: on the headless back end the
// window goes away at chosen moments of the wall clock, and the run must
// then be the run without holds, only later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_fixture.h"

namespace keltar::testing {
namespace {

struct Hold {
  double at, seconds;  // on the game's clock
};

class FocusHold : public ProgramFixture {
 protected:
  // The screen with its palette, as a string to compare.
  static std::string Picture(const Machine& m) {
    std::string s(reinterpret_cast<const char*>(m.display.pixels()), 640 * 480);
    for (const Rgb6& c : m.display.palette()) s += {char(c.r), char(c.g), char(c.b)};
    return s;
  }
  // Where the wall clock is at the game's time t, after the holds before it.
  static double Wall(double t, const std::vector<Hold>& holds) {
    double wall = t;
    for (const Hold& h : holds) {
      if (h.at < t) wall += h.seconds;
    }
    return wall;
  }

  struct Outcome {
    std::vector<std::string> pictures;  // at the game's times of kLooks
    std::vector<HeadlessPlatform::Tone> tones;
    bool still_during_holds = true;
  };

  // A Ball game: into the game, a few steers and a bomb, the break dialog
  // answered y and then n; the holds in the main menu, in play and while
  // the dialog slides in.
  Outcome Play(const std::vector<Hold>& holds) {
    const struct {
      double at;
      Keystroke key;
    } keys[] = {{1.0, kEnter},
                {2.0, kEnter},
                {3.0, kEnter},
                {5.0, kRight},
                {5.5, kDown},
                {6.0, Keystroke::Ordinary(' ')},
                {8.0, kEsc},
                {9.0, Keystroke::Ordinary('y')},
                {10.0, kRight},
                {12.0, kEsc},
                {13.0, Keystroke::Ordinary('n')}};
    for (const auto& k : keys) p_.PressAt(Wall(k.at, holds), k.key);
    Outcome o;
    o.pictures.resize(std::size(kLooks));
    for (std::size_t i = 0; i < std::size(kLooks); ++i) {
      At(Wall(kLooks[i], holds), [&o, i](Machine& m) { o.pictures[i] = Picture(m); });
    }
    for (const Hold& h : holds) {
      p_.HoldAt(Wall(h.at, holds), h.seconds);
      // Nothing moves from the hold's first moment to its last.
      auto first = std::make_shared<std::string>();
      At(Wall(h.at, holds) + 1e-6, [first](Machine& m) { *first = Picture(m); });
      At(Wall(h.at, holds) + h.seconds * 0.5, [&o, first](Machine& m) {
        if (Picture(m) != *first) o.still_during_holds = false;
      });
      At(Wall(h.at, holds) + h.seconds - 1e-6, [&o, first](Machine& m) {
        if (Picture(m) != *first) o.still_during_holds = false;
      });
    }
    StopAt(Wall(16, holds));
    EXPECT_EQ(Run(), -1);
    o.tones = p_.tones();
    return o;
  }

  static constexpr double kLooks[] = {0.6, 2.5, 4.0, 7.01, 8.03, 8.5, 9.5, 12.05, 15.0};
};

TEST_F(FocusHold, NothingMovesWhileAwayAndTheGameGoesOnExactlyWhereItWas) {
  const Outcome plain = Play({});
  HeadlessPlatform fresh;
  std::swap(p_, fresh);
  // In the main menu, in play, and while the break dialog slides in.
  const Outcome held = Play({{0.5, 20}, {7.0, 30}, {8.02, 10}});
  EXPECT_TRUE(held.still_during_holds);
  ASSERT_EQ(held.pictures.size(), plain.pictures.size());
  for (std::size_t i = 0; i < plain.pictures.size(); ++i) {
    EXPECT_FALSE(plain.pictures[i].empty());
    EXPECT_TRUE(held.pictures[i] == plain.pictures[i]) << "at " << kLooks[i];
  }
  // The same tones at the same times of the game's clock.
  ASSERT_GT(plain.tones.size(), 10u);
  ASSERT_EQ(held.tones.size(), plain.tones.size());
  for (std::size_t i = 0; i < plain.tones.size(); ++i) {
    EXPECT_NEAR(held.tones[i].at, plain.tones[i].at, 1e-9) << i;
    EXPECT_EQ(held.tones[i].hz, plain.tones[i].hz) << i;
  }
  EXPECT_NEAR(p_.WallTime() - p_.Now(), 60, 1e-6);
}

TEST_F(FocusHold, WithoutTheHoldTheGameGoesOnWhileAway) {
  p_.SetHoldWhenAway(false);
  std::string before, after;
  p_.HoldAt(1.0, 5);
  At(1.0 + 1e-6, [&](Machine& m) { before = Picture(m); });
  At(5.9, [&](Machine& m) { after = Picture(m); });
  StopAt(6);
  EXPECT_EQ(Run(), -1);
  EXPECT_NE(before, after);  // the menu's colour drifts on
  EXPECT_EQ(p_.WallTime(), p_.Now());
}

}  // namespace
}  // namespace keltar::testing
