#include "platform/number_rules.h"

#include <cfenv>
#include <cmath>

namespace keltar {

std::int32_t RoundHalfEven(double v) {
  // nearbyint follows the current rounding mode, which is to-nearest-even
  // unless someone changed it; say so explicitly.
  const int old = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(v);
  std::fesetround(old);
  return std::int32_t(r);
}

std::int32_t IntFloor(double v) {
  return std::int32_t(std::floor(v));
}

std::string NumberText(std::int64_t v) {
  return v >= 0 ? " " + std::to_string(v) : std::to_string(v);
}

std::string Digits(std::int64_t v) {
  return std::to_string(v);
}

}  // namespace keltar
