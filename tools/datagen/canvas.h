#pragma once
// An indexed picture being drawn: one palette index 0..15 per pixel, with the
// few drawing helpers the pieces and the title picture are made of. Drawing
// outside the canvas is silently dropped, so shapes may cross its edges.
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace keltar::datagen {

class Canvas {
 public:
  Canvas(int width, int height, int fill = 0)
      : width_(width), height_(height), pixels_(std::size_t(width) * height, std::uint8_t(fill)) {}

  int width() const { return width_; }
  int height() const { return height_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  int Get(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }
  void Set(int x, int y, int colour) {
    if (Inside(x, y)) pixels_[std::size_t(y) * width_ + x] = std::uint8_t(colour);
  }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  void FillRect(int x, int y, int w, int h, int colour);
  // Copies the whole of piece to (x, y); pixels of colour `transparent` are
  // skipped (-1: none are).
  void Paste(const Canvas& piece, int x, int y, int transparent = -1);
  // The w x h rectangle at (x, y) as a canvas of its own.
  Canvas Crop(int x, int y, int w, int h) const;
  // Straight line of single pixels, both ends included.
  void Line(int x1, int y1, int x2, int y2, int colour);

 private:
  int width_, height_;
  std::vector<std::uint8_t> pixels_;
};

// A run of palette entries from dark to light. Tone() picks the entry for a
// brightness 0..1, mixing neighbouring entries with a 4 x 4 ordered dither
// where the brightness falls between them, as the painters of 16-colour
// screens did.
struct Ramp {
  std::vector<int> colours;
  Ramp(std::initializer_list<int> c) : colours(c) {}
  int Tone(double v, int x, int y) const;
};

// The 4 x 4 ordered-dither threshold of pixel (x, y), in (0, 1).
double DitherThreshold(int x, int y);

// Smooth value noise in about -1..1, the same for the same arguments on
// every run.
double Noise(double x, double y, std::uint32_t seed);
// Integer hash into 0..1.
double Hash01(int x, int y, std::uint32_t seed);

// The two shades of a piece colour: dark (0..6) and light (9..14) entries.
struct Hue {
  int dark, light;
};
// The hues of the six ball colours, in the order the games number them:
// red, green, blue, violet, orange, cyan.
Hue BallHue(int k);

}  // namespace keltar::datagen
