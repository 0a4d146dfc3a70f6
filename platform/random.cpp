#include "platform/random.h"

#include <cmath>

#include "platform/number_rules.h"

namespace keltar {

void Random::SeedWith(std::uint64_t seed) {
  state_ = seed;
}

void Random::Seed(double time_of_day) {
  SeedWith(std::uint64_t(std::llround(time_of_day * 1e6)) ^ 0x5DEECE66DULL);
}

float Random::Next() {
  // splitmix64: small, fast and well distributed.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return float(z >> 40) * (1.0f / 16777216.0f);
}

int Random::Whole(int n) {
  return IntFloor(double(Next()) * n) + 1;
}

}  // namespace keltar
