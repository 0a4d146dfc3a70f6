#pragma once
// A small random generator whose sequence is fixed by its seed on every
// platform (the standard distributions are not), so the generated files
// come out the same everywhere.
#include <cstdint>

namespace keltar::datagen {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A whole number lo..hi, both included.
  int Range(int lo, int hi) { return lo + int(Next() % std::uint64_t(hi - lo + 1)); }
  // A number in [0, 1).
  double Unit() { return double(Next() >> 11) / double(1ull << 53); }
  bool Chance(double p) { return Unit() < p; }

 private:
  std::uint64_t state_;
};

}  // namespace keltar::datagen
