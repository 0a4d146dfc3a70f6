#include "test_pictures.h"

#include <fstream>
#include <memory>

#include "tools/datagen/pcx_writer.h"

namespace keltar::testing {

void WritePicture(const Display& d, const std::filesystem::path& path) {
  datagen::Canvas canvas(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) canvas.Set(x, y, d.ReadPixel(x, y));
  const auto bytes = datagen::EncodePicture(canvas, Display::Standard());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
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
