#pragma once
// The game's random numbers: RND gives a float in [0, 1); a whole number
// 1..n is INT(RND x n) + 1. The generator is seeded from the time of day.
#include <cstdint>

namespace keltar {

// The 64-bit generator behind every random number of the program and its
// tools: small, fast, well distributed, and the same sequence for the same
// seed everywhere (splitmix64).
class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed = 0) : state_(seed) {}
  void Seed(std::uint64_t seed) { state_ = seed; }
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

 private:
  std::uint64_t state_;
};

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
  SplitMix64 bits_;
};

}  // namespace keltar
