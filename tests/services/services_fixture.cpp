/*
 * Builds the surroundings of a service test and reads back what the service left in pixels and
 * files. Patterns come from a fixed hash of the coordinates, so a run paints the same picture
 * every time and a failure can be repeated. Each test gets its own directory, machine and
 * services, set up in that order.
 */
#include "services_fixture.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "display/large_letters.h"

namespace keltar::testing {

namespace {
// The third argument separates the pictures: equal coordinates in the letter sheet, the frame
// tiles and the screen hash differently.
std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t c = 0) {
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 1) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}
}  // namespace

Font PatternFont() {
  Font f;
  for (int c = 1; c < 256; ++c) {
    if (c == ' ') continue;
    // The two middle bits are set in every row, so no row of a drawn glyph is empty.
    for (int r = 0; r < 16; ++r) f.glyphs[c][r] = std::uint8_t(Hash(c, r) | 0x18);
  }
  return f;
}

void PutStorePieces(Display& d) {
  for (int y = 762; y < 810; ++y) {
    // The colours run from 2 to 14, which keeps 0, 1 and 15 out of the pieces.
    for (int x = 0; x < 256; ++x) d.SetPixel(x, y, 2 + int(Hash(x, y, 1) % 13));
  }
  for (int y = 780; y < 804; ++y) {
    for (int x = 400; x < 424; ++x) d.SetPixel(x, y, 2 + int(Hash(x, y, 2) % 13));
  }
}

void PaintScreen(Display& d) {
  static constexpr int kColours[] = {2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14};
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) d.SetPixel(x, y, kColours[Hash(x, y, 3) % 11]);
  }
}

std::vector<std::uint8_t> Pixels(const Display& d, int x1, int y1, int x2, int y2) {
  std::vector<std::uint8_t> v;
  // Both corners belong to the rectangle.
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) v.push_back(std::uint8_t(d.ReadPixel(x, y)));
  }
  return v;
}

bool ShowsLetter(const Display& d, int x, int y, char letter) {
  const auto cell = FindLabelCell(letter);
  if (!cell) return false;
  return Pixels(d, x, y, x + 15, y + 15) == Pixels(d, cell->x, cell->y, cell->x + 15, cell->y + 15);
}

int CountColour(const Display& d, int x1, int y1, int x2, int y2, int colour) {
  int n = 0;
  for (std::uint8_t p : Pixels(d, x1, y1, x2, y2)) n += p == colour;
  return n;
}

std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  // A file that can't be opened reads as an empty string.
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the caller goes on.
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

ServicesTest::ServicesTest() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  // Names of parameterized tests contain slashes, which would split the directory name into
  // several levels.
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  dir_ = std::filesystem::temp_directory_path() /
         ("keltar_services_" + std::to_string(::getpid()) + "_" + name);
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  platform_.SetTimeLimit(60);
  machine_ = std::make_unique<Machine>(platform_, font_, dir_);
  services_ = std::make_unique<Services>(*machine_);
  PutStorePieces(machine_->display);
  PaintScreen(machine_->display);
  machine_->display.StandardPalette();
}

ServicesTest::~ServicesTest() {
  std::error_code ec;
  // A test may have taken away rights to the directory, so they are restored before the removal.
  // Errors go to ec because a destructor must not throw.
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(dir_, ec);
}

}  // namespace keltar::testing
