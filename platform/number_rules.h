#pragma once
// The arithmetic rules every part of the game follows: a float assigned to a
// whole number rounds to the nearest, halves to the even one; INT rounds
// down; numbers are turned into text with one leading blank for values of 0
// and above.
#include <cstdint>
#include <string>

namespace keltar {

// Nearest whole number, halves to the even one (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
std::int32_t RoundHalfEven(double v);

// The largest whole number not above v (INT(-0.5) = -1).
std::int32_t IntFloor(double v);

// " 42" for 42, "-7" for -7, " 0" for 0.
std::string NumberText(std::int64_t v);

// The number text without its leading blank: "42", "-7".
std::string Digits(std::int64_t v);

}  // namespace keltar
