#include "test_pictures.h"

#include <fstream>
#include <memory>
#include <vector>

namespace keltar::testing {

void WritePicture(const Display& d, const std::filesystem::path& path) {
  std::vector<unsigned char> out(128, 0);
  out[0] = 10, out[1] = 5, out[2] = 1, out[3] = 1;
  out[8] = 0x7F, out[9] = 0x02, out[10] = 0xDF, out[11] = 0x01;  // 639 x 479
  out[65] = 4, out[66] = 80;
  for (int y = 0; y < 480; ++y) {
    for (int p = 0; p < 4; ++p) {
      std::vector<unsigned char> row(80);
      for (int c = 0; c < 80; ++c) {
        int v = 0;
        for (int b = 0; b < 8; ++b) v = (v << 1) | ((d.ReadPixel(8 * c + b, y) >> p) & 1);
        row[std::size_t(c)] = std::uint8_t(v);
      }
      for (std::size_t i = 0; i < row.size();) {
        std::size_t n = 1;
        while (i + n < row.size() && row[i + n] == row[i] && n < 63) ++n;
        if (n > 1 || row[i] >= 0xC0) {
          out.push_back(std::uint8_t(0xC0 + n));
        }
        out.push_back(row[i]);
        i += n;
      }
    }
  }
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
}

void WriteTestPictures(const std::filesystem::path& dir) {
  auto sheet = std::make_unique<Display>();
  // Frame tiles (400..423, 24..47): grey with a white rim on the outer tiles.
  sheet->FillBox(400, 24, 423, 47, 7);
  sheet->FillBox(400, 24, 423, 25, 15);
  sheet->FillBox(400, 24, 401, 47, 15);
  // Letter sheet: dark grey cells with a light mark in each.
  sheet->FillBox(360, 80, 615, 127, 8);
  for (int k = 0; k < 16; ++k)
    for (int r = 0; r < 3; ++r)
      sheet->FillBox(364 + 16 * k, 84 + 16 * r, 371 + 16 * k, 91 + 16 * r, 11);
  // Six rolling-ball frames with a blank margin; frame f has colour 8 + f.
  const int xs[] = {56, 56, 56, 56, 200, 200};
  const int ys[] = {48, 72, 96, 120, 96, 120};
  for (int f = 0; f < 6; ++f) sheet->FillBox(xs[f] + 4, ys[f] + 4, xs[f] + 19, ys[f] + 19, 9 + f);
  WritePicture(*sheet, dir / "KEL1PIC1.PQ");

  auto background = std::make_unique<Display>();
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) background->SetPixel(x, y, ((x / 40) + (y / 30)) % 2 ? 1 : 9);
  WritePicture(*background, dir / "KEL1PIC2.PQ");
}

}  // namespace keltar::testing
