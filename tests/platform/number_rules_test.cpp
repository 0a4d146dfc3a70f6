/*
 * Checks rounding, number text, random numbers and code page 437 conversion against fixed values
 * and ranges.
 */
#include "platform/number_rules.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/cp437.h"
#include "platform/random.h"

namespace keltar {
namespace {

TEST(NumberRules, RoundingIntAndNumberText) {
  struct Case {
    double v;
    int even, floor;
  };
  // Ties tell the rules apart: 2.5 goes down to the even 2 and 3.5 up to 4, while the floor of
  // -0.5 is -1, not 0.
  const Case cases[] = {{2.5, 2, 2},   {3.5, 4, 3},  {5.5, 6, 5},  {-2.5, -2, -3},
                        {-0.5, 0, -1}, {0.49, 0, 0}, {1.51, 2, 1}, {7, 7, 7}};
  for (const auto& c : cases) {
    EXPECT_EQ(RoundHalfEven(c.v), c.even) << c.v;
    EXPECT_EQ(IntFloor(c.v), c.floor) << c.v;
  }
  // A number that is not negative has a blank where the minus sign would stand; Digits leaves it
  // out.
  EXPECT_EQ(NumberText(0), " 0");
  EXPECT_EQ(NumberText(345), " 345");
  EXPECT_EQ(NumberText(-7), "-7");
  EXPECT_EQ(Digits(345), "345");
}

TEST(Random, WholeNumbersCoverTheirRangeAndSeedsDiffer) {
  Random r;
  r.Seed(43200.25);
  std::set<int> seen;
  for (int i = 0; i < 600; ++i) {
    const int n = r.Whole(6);
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 6);
    seen.insert(n);
    const float f = r.Next();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
  }
  EXPECT_EQ(seen.size(), 6u);
  Random a, b;
  // As floats both seeds would be the same number, 100, so the seed has to keep double precision.
  a.Seed(100.000001);
  b.Seed(100.000002);
  EXPECT_NE(a.Next(), b.Next());
  a.Seed(5);
  b.Seed(5);
  EXPECT_EQ(a.Next(), b.Next());
}

TEST(Cp437, GermanLettersAndBoxCharactersRoundTrip) {
  EXPECT_EQ(Cp437ToUtf8("L\x8E"
                        "UFT \x99\x9A\x84\x94\x81\xE1"),
            "LÄUFT ÖÜäöüß");
  EXPECT_EQ(Utf8ToCp437("ÄÖÜäöüß"), "\x8E\x99\x9A\x84\x94\x81\xE1");
  EXPECT_EQ(Utf8ToCp437("┌─┐€x"), "\xDA\xC4\xBFx");  // the euro sign has no byte
  EXPECT_EQ(Utf8ToCp437("§¶\t\x01"), "\x15\x14");    // symbols, not control characters
  // Bytes such as 0x09 must turn into symbols on the way out: a real tab would be dropped on the
  // way back, as above.
  for (int c = 0x01; c < 0x100; ++c) {
    const std::string one(1, char(c));
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(one)), one) << c;
  }
}

}  // namespace
}  // namespace keltar
