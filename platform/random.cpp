/*
 * Scales the top 24 bits of each draw, which a float holds exactly, so that Next stays below 1 and
 * Whole within n.
 */
#include "platform/random.h"

#include <cmath>

#include "platform/number_rules.h"

namespace keltar {

void Random::SeedWith(std::uint64_t seed) {
  bits_.Seed(seed);
}

void Random::Seed(double time_of_day) {
  SeedWith(std::uint64_t(std::llround(time_of_day * 1e6)) ^ 0x5DEECE66DULL);
}

float Random::Next() {
  return float(bits_.Next() >> 40) * (1.0f / 16777216.0f);
}

int Random::Whole(int n) {
  return IntFloor(double(Next()) * n) + 1;
}

}  // namespace keltar
