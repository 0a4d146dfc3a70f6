#pragma once
// What the service tests run on: a machine on the headless back end in a
// directory of its own, a font and store pieces whose every glyph, letter
// cell and frame tile looks different, and a screen painted so that no two
// places of it look alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless_platform.h"
#include "services/services.h"
#include "machine/machine.h"

namespace keltar::testing {

// A headless back end that tells the test about every wait, before the
// clock moves on: one call per Delay step of an animation.
class StepPlatform : public HeadlessPlatform {
 public:
  std::function<void()> on_wait;
  void SleepUntil(double t) override {
    if (on_wait) on_wait();
    HeadlessPlatform::SleepUntil(t);
  }
};

// Every glyph but the blank sets pixels, each in its own pattern.
Font PatternFont();
// The letter sheet at (0, 762) and the frame tiles at (400..423, 780..803).
void PutStorePieces(Display& d);
// The visible rows in colours 2..6 and 9..14 (never 0, 1, 7, 8 or 15, the
// colours the services draw with), without repeating rows or columns.
void PaintScreen(Display& d);
// Pixels of a rectangle, row by row.
std::vector<std::uint8_t> Pixels(const Display& d, int x1, int y1, int x2, int y2);
inline std::vector<std::uint8_t> Screen(const Display& d) {
  return Pixels(d, 0, 0, 639, 479);
}
// True when the 16 x 16 screen cell at (x, y) shows the letter's sheet cell.
bool ShowsLetter(const Display& d, int x, int y, char letter);
// How many pixels of the rectangle have the colour.
int CountColour(const Display& d, int x1, int y1, int x2, int y2, int colour);

std::string ReadBytes(const std::filesystem::path& p);
void WriteBytes(const std::filesystem::path& p, const std::string& bytes);

class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest();
  ~ServicesTest() override;

  Machine& m() { return *machine_; }
  Services& s() { return *services_; }
  Display& d() { return machine_->display; }
  std::filesystem::path FilePath(int data_file) const { return machine_->files.PathOf(data_file); }

  std::filesystem::path dir_;
  StepPlatform platform_;
  Font font_ = PatternFont();
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<Services> services_;
};

}  // namespace keltar::testing
