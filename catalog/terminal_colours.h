// How the 16 PC text colours are matched to what a terminal offers.
#pragma once

namespace catalog {

struct Rgb {
  int red, green, blue;  // 0..255
  bool operator==(const Rgb&) const = default;
};

// The terminal colour number of a PC text colour. PC order is 0 black, 1 blue,
// 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey (8..15 bright);
// terminals number them 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta,
// 6 cyan, 7 white.
int TerminalFromPc(int pc_colour);

// A 6-bit colour channel (0..63) widened to 8 bits, so that 63 is 255 and 42 is 170.
int WidenSixBits(int value);
// A 6-bit colour channel on the 0..1000 scale of init_color.
int SixBitsToPermille(int value);

// The standard PC text colour (0..15) closest to rgb.
int NearestPcColour(Rgb rgb);
// The closest of the colours 16..255 of a 256-colour terminal (its colour
// cube and grey ramp; 0..15 differ from terminal to terminal).
int Nearest256Colour(Rgb rgb);

}  // namespace catalog
