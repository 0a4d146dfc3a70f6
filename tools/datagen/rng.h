#pragma once
// A small random generator whose sequence is fixed by its seed on every
// platform (the standard distributions are not), so the generated files
// come out the same everywhere.
#include <cstdint>

#include "platform/random.h"

namespace keltar::datagen {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : bits_(seed) {}
  std::uint64_t Next() { return bits_.Next(); }
  // A whole number lo..hi, both included.
  int Range(int lo, int hi) { return lo + int(Next() % std::uint64_t(hi - lo + 1)); }
  // A number in [0, 1).
  double Unit() { return double(Next() >> 11) / double(1ull << 53); }
  bool Chance(double p) { return Unit() < p; }

 private:
  SplitMix64 bits_;
};

}  // namespace keltar::datagen
