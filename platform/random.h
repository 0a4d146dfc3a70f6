#pragma once
// The game's random numbers: RND gives a float in [0, 1); a whole number
// 1..n is INT(RND x n) + 1. The generator is seeded from the time of day.
#include <cstdint>

namespace keltar {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { SeedWith(seed); }

  // Seeds from a time of day in seconds since midnight; different times
  // (to the microsecond) give different sequences.
  void Seed(double time_of_day);
  void SeedWith(std::uint64_t seed);

  // RND: 24 random bits as a float in [0, 1).
  float Next();
  // INT(RND x n) + 1, that is 1..n.
  int Whole(int n);

 private:
  std::uint64_t state_ = 0;
};

}  // namespace keltar
