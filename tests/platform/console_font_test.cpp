/*
 * Checks that PSF fonts, plain or gzipped, load into glyphs indexed by code page 437 byte, and
 * that unusable files are refused. The fonts are built in memory with row values derived from the
 * glyph number, so that a single row tells which glyph landed where. They are written to the
 * temporary directory, loaded by path and removed again. The last test takes whatever console font
 * the system has and judges its characters by their ink.
 */
#include "platform/console_font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace keltar {
namespace {

namespace fs = std::filesystem;

// The process id keeps test processes that run at the same time from sharing a file.
fs::path Temp(const std::string& name) {
  return fs::temp_directory_path() / ("keltar_font_" + std::to_string(::getpid()) + name);
}

void PutLe32(std::vector<unsigned char>& v, std::uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(std::uint8_t(x >> (8 * i)));
}

// A PSF 2 font of 256 glyphs whose glyph g has every row = g, with a Unicode
// table that maps 'A' to glyph 200 and 'Ä' to glyph 7.
std::vector<unsigned char> Psf2WithTable() {
  std::vector<unsigned char> f;
  PutLe32(f, 0x864ab572u);
  PutLe32(f, 0);
  PutLe32(f, 32);
  PutLe32(f, 1);  // has a Unicode table
  // Glyph count, bytes per glyph, height and width: 16 rows of 8 pixels take one byte each, hence
  // 16 bytes.
  PutLe32(f, 256);
  PutLe32(f, 16);
  PutLe32(f, 16);
  PutLe32(f, 8);
  for (int g = 0; g < 256; ++g)
    for (int r = 0; r < 16; ++r) f.push_back(std::uint8_t(g));
  // One entry per glyph, ended by 0xFF; an empty entry means that no character names the glyph.
  for (int g = 0; g < 256; ++g) {
    if (g == 200) f.push_back('A');
    if (g == 7) {
      f.push_back(0xC3);
      f.push_back(0x84);
    }
    if (g == 65) f.push_back('B');  // glyph 65 is shown for 'B'
    f.push_back(0xFF);
  }
  return f;
}

TEST(ConsoleFont, MapsCodePage437ThroughTheFontsUnicodeTable) {
  const auto path = Temp("table.psf");
  const auto bytes = Psf2WithTable();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  auto font = LoadFontFile(path.string());
  fs::remove(path);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->glyphs['A'][0], 200);
  EXPECT_EQ(font->glyphs[0x8E][5], 7);  // Ä
  EXPECT_EQ(font->glyphs['B'][15], 65);
  EXPECT_EQ(font->glyphs['C'][0], 'C');  // not in the table: taken in order
}

TEST(ConsoleFont, ReadsGzipPsf1AndRefusesOtherFiles) {
  // PSF 1 without a table, compressed.
  std::vector<unsigned char> psf1 = {0x36, 0x04, 0x00, 16};
  // Only row 3 carries the glyph number, so a loader that is off by one row would read 0.
  for (int g = 0; g < 256; ++g)
    for (int r = 0; r < 16; ++r) psf1.push_back(std::uint8_t(r == 3 ? g : 0));
  const auto gz = Temp("one.psf.gz");
  gzFile f = gzopen(gz.string().c_str(), "wb");
  gzwrite(f, psf1.data(), unsigned(psf1.size()));
  gzclose(f);
  auto font = LoadFontFile(gz.string());
  ASSERT_TRUE(font);
  EXPECT_EQ(font->glyphs[0x41][3], 0x41);
  EXPECT_EQ(font->glyphs[0x41][4], 0);

  const auto bad = Temp("bad.psf");
  std::ofstream(bad) << "not a font at all, just some text";
  std::string error;
  EXPECT_FALSE(LoadFontFile(bad.string(), &error));
  EXPECT_NE(error.find("not a PSF font"), std::string::npos);
  psf1[3] = 8;  // an 8 x 8 font
  std::ofstream(bad, std::ios::binary)
      .write(reinterpret_cast<const char*>(psf1.data()), std::streamsize(psf1.size()));
  EXPECT_FALSE(LoadFontFile(bad.string(), &error));
  // A missing file does not end the search: the second path decides both results.
  EXPECT_FALSE(LoadConsoleFont({"/nonexistent/a.psf", bad.string()}));
  EXPECT_TRUE(LoadConsoleFont({"/nonexistent/a.psf", gz.string()}));
  fs::remove(gz);
  fs::remove(bad);
}

TEST(ConsoleFont, TheSystemFontHasTheGermanLetters) {
  auto font = LoadConsoleFont();
  if (!font) GTEST_SKIP() << "no console font installed (console-data)";
  auto ink = [&](int c) {
    int n = 0;
    for (auto row : font->glyphs[c]) n += __builtin_popcount(row);
    return n;
  };
  // 0xC4 is a horizontal line: a single row of it already gives 8 pixels, above the limit of 4.
  for (int c : {int('A'), int('Z'), int('0'), 0x8E, 0x99, 0x9A, 0xE1, 0xC4, 0xDB})
    EXPECT_GT(ink(c), 4) << c;
  EXPECT_EQ(ink(' '), 0);
  EXPECT_NE(font->glyphs[0x8E], font->glyphs['A']);  // Ä is not a plain A
}

}  // namespace
}  // namespace keltar
