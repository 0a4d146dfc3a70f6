// Both pictures decode the same with the game's loader and with a common
// reader of the format, and are coded so that every reader agrees.
#include <unistd.h>

#include <cstdio>

#include "tests/data/data_fixture.h"

namespace keltar::testing {
namespace {

constexpr const char* kPictures[] = {"KEL1PIC1.PQ", "KEL1PIC2.PQ"};

int Word(const std::string& s, int at) {
  return static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8);
}

TEST(PictureFiles, HeaderDescribesSixteenColoursInFourPlanes) {
  for (const char* name : kPictures) {
    const std::string f = ReadFile(DataDir() / name);
    ASSERT_GE(f.size(), 128u) << name;
    EXPECT_EQ(f[0], 10) << name;
    EXPECT_EQ(f[1], 5) << name;  // version 5
    EXPECT_EQ(f[2], 1) << name;  // run-length coding
    EXPECT_EQ(f[3], 1) << name;  // one bit per pixel and plane
    EXPECT_EQ(Word(f, 4), 0) << name;
    EXPECT_EQ(Word(f, 6), 0) << name;
    EXPECT_EQ(Word(f, 8), 639) << name;
    EXPECT_EQ(Word(f, 10), 479) << name;
    EXPECT_EQ(f[65], 4) << name;
    EXPECT_EQ(Word(f, 66), 80) << name;
  }
}

TEST(PictureFiles, EveryHighByteIsARunAndNoRunCrossesAPlaneRow) {
  // Readers differ on a lone code byte 0xC0 (a literal for the game, an empty
  // run for others), and some stop runs at the end of a plane row; the files
  // avoid both cases, so the pictures decode the same everywhere.
  for (const char* name : kPictures) {
    const std::string f = ReadFile(DataDir() / name);
    std::size_t at = 128;
    long decoded = 0;
    const long total = 480L * 4 * 80;
    while (decoded < total) {
      ASSERT_LT(at, f.size()) << name << ": the picture data ends early";
      const unsigned code = static_cast<unsigned char>(f[at++]);
      long count = 1;
      if (code >= 0xC0) {
        ASSERT_NE(code, 0xC0u) << name << " at " << at - 1;
        count = code - 0xC0;
        ASSERT_LT(at, f.size());
        ++at;
      }
      ASSERT_LE(decoded % 80 + count, 80) << name << ": a run crosses a plane row at " << at;
      decoded += count;
    }
  }
}

// The first python3 that has PIL, or "" when there is none.
std::string PythonWithPil() {
  for (const char* py : {"/usr/bin/python3", "python3"}) {
    const std::string probe = std::string(py) + " -c 'import PIL.Image' >/dev/null 2>&1";
    if (std::system(probe.c_str()) == 0) return py;
  }
  return "";
}

TEST(PictureFiles, StandardReaderAndGameLoaderAgreeOnEveryPixel) {
  const std::string python = PythonWithPil();
  if (python.empty()) GTEST_SKIP() << "no python3 with PIL to read the pictures independently";
  for (const char* name : kPictures) {
    const auto out = std::filesystem::temp_directory_path() /
                     ("keltar_pil_" + std::to_string(::getpid()) + ".raw");
    // PIL decodes the file on its own and writes one palette index per
    // pixel, row after row.
    const std::string script =
        "import sys; from PIL import Image; im = Image.open(sys.argv[1]); im.load(); "
        "assert im.mode == 'P' and im.size == (640, 480), (im.mode, im.size); "
        "open(sys.argv[2], 'wb').write(im.tobytes())";
    const std::string cmd = python + " -c \"" + script + "\" '" + (DataDir() / name).string() +
                            "' '" + out.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << name << ": the standard reader refused the file";
    const std::string pil = ReadFile(out);
    std::filesystem::remove(out);
    ASSERT_EQ(pil.size(), 640u * 480u) << name;
    const auto d = Decoded(name);
    int differences = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        if (d->ReadPixel(x, y) != static_cast<unsigned char>(pil[std::size_t(y) * 640 + x]) &&
            differences++ < 5) {
          ADD_FAILURE() << name << ": pixel (" << x << ", " << y << ") differs";
        }
      }
    }
    EXPECT_EQ(differences, 0) << name;
  }
}

TEST(TitlePicture, KeepsAwayFromTheDriftingColourAndLeavesTheCreditLineDark) {
  // Colour 4 changes while the menu waits; the credit line is drawn in it on
  // rows 462..477 from text column 3, over a dark ground.
  const auto d = Decoded("KEL1PIC2.PQ");
  int fours = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) fours += d->ReadPixel(x, y) == 4;
  }
  EXPECT_EQ(fours, 0);
  for (int y = 462; y <= 477; ++y) {
    for (int x = 16; x < 640; ++x) {
      const int c = d->ReadPixel(x, y);
      ASSERT_TRUE(c == 0 || c == 1 || c == 8) << "(" << x << ", " << y << ") is colour " << c;
    }
  }
}

}  // namespace
}  // namespace keltar::testing
