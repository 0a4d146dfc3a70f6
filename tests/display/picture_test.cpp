#include "display/picture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace keltar {
namespace {

std::vector<unsigned char> Header(int y_min, int y_max, int planes, int bytes_per_row,
                                  int encoding = 1) {
  std::vector<unsigned char> h(128, 0);
  h[0] = 10, h[1] = 5, h[2] = std::uint8_t(encoding), h[3] = 1;
  h[6] = std::uint8_t(y_min), h[7] = std::uint8_t(y_min >> 8);
  h[8] = 0x7F, h[9] = 0x02;
  h[10] = std::uint8_t(y_max), h[11] = std::uint8_t(y_max >> 8);
  h[65] = std::uint8_t(planes);
  h[66] = std::uint8_t(bytes_per_row), h[67] = std::uint8_t(bytes_per_row >> 8);
  return h;
}

class PictureTest : public ::testing::Test {
 protected:
  std::string Write(std::vector<unsigned char> bytes) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("keltar_pic_" + std::to_string(::getpid()) + "_" + std::to_string(n_++));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    paths_.push_back(path);
    return path.string();
  }
  void TearDown() override {
    for (auto& p : paths_) std::filesystem::remove_all(p);
  }
  // The byte of plane p at byte column c of row y, read back from the pixels.
  int PlaneByte(int y, int c, int p) {
    int v = 0;
    for (int b = 0; b < 8; ++b) v = (v << 1) | ((d_->ReadPixel(8 * c + b, y) >> p) & 1);
    return v;
  }
  std::unique_ptr<Display> d_ = std::make_unique<Display>();
  std::vector<std::filesystem::path> paths_;
  int n_ = 0;
};

TEST_F(PictureTest, RunsAndLiteralsIncludingC0) {
  // One plane of 4 bytes per row, one row: C3 05 = three 05; C0 literal; C1 FF = one FF.
  auto bytes = Header(0, 0, 1, 4);
  for (unsigned char b : {0xC3, 0x05, 0xC0, 0xC1, 0xFF}) bytes.push_back(b);
  // Whatever follows the last row is not read.
  for (unsigned char b : {0xC5, 0x0F, 0x01}) bytes.push_back(b);
  ASSERT_TRUE(LoadPicture(*d_, Write(bytes)));
  // Four bytes fill the row: 05 05 05 C0 ; then the next code starts row 1, not decoded.
  EXPECT_EQ(PlaneByte(0, 0, 0), 0x05);
  EXPECT_EQ(PlaneByte(0, 2, 0), 0x05);
  EXPECT_EQ(PlaneByte(0, 3, 0), 0xC0);
  EXPECT_EQ(PlaneByte(1, 0, 0), 0x00);
}

TEST_F(PictureTest, RunsCrossPlaneAndPictureRows) {
  // Four planes of 3 bytes; a run of 5 starting with 2 bytes left in plane 0.
  auto bytes = Header(0, 1, 4, 3);
  bytes.push_back(0x11);
  bytes.push_back(0xC5);
  bytes.push_back(0x22);                              // plane 0: 11 22 22, plane 1: 22 22 22
  for (int i = 0; i < 4; ++i) bytes.push_back(0x01);  // plane 2 and one byte of plane 3
  bytes.push_back(0xC4);
  bytes.push_back(0x80);  // plane 3: 01 80 80, then row 1 plane 0: 80 80
  bytes.push_back(0xC9);
  bytes.push_back(0x7F);  // row 1: plane 0 byte 2, planes 1 and 2, plane 3 bytes 0 and 1
  bytes.push_back(0xC2);
  bytes.push_back(0x33);  // one copy ends row 1, the last picture row; the other is dropped
  ASSERT_TRUE(LoadPicture(*d_, Write(bytes)));
  EXPECT_EQ(PlaneByte(0, 0, 0), 0x11);
  EXPECT_EQ(PlaneByte(0, 1, 0), 0x22);
  EXPECT_EQ(PlaneByte(0, 2, 0), 0x22);
  EXPECT_EQ(PlaneByte(0, 0, 1), 0x22);
  EXPECT_EQ(PlaneByte(0, 2, 1), 0x22);
  EXPECT_EQ(PlaneByte(0, 0, 3), 0x01);
  EXPECT_EQ(PlaneByte(0, 1, 3), 0x80);
  EXPECT_EQ(PlaneByte(0, 2, 3), 0x80);
  EXPECT_EQ(PlaneByte(1, 0, 0), 0x80);
  EXPECT_EQ(PlaneByte(1, 1, 0), 0x80);
  EXPECT_EQ(PlaneByte(1, 2, 0), 0x7F);
  EXPECT_EQ(PlaneByte(1, 0, 2), 0x7F);
  EXPECT_EQ(PlaneByte(1, 1, 3), 0x7F);
  EXPECT_EQ(PlaneByte(1, 2, 3), 0x33);
  // Display rows stay 80 byte columns apart: column 3 of row 0 is untouched.
  EXPECT_EQ(d_->ReadPixel(24, 0), 0);
}

TEST_F(PictureTest, DecodesRowsZeroToYMaxWhateverYMin) {
  d_->FillBox(0, 0, 639, 818, 9);
  auto bytes = Header(10, 20, 1, 1);
  for (int r = 0; r <= 20; ++r) bytes.push_back(0xFF);
  ASSERT_TRUE(LoadPicture(*d_, Write(bytes)));
  for (int y = 0; y <= 20; ++y) EXPECT_EQ(d_->ReadPixel(0, y), 9 | 1) << y;  // bit 0 set
  EXPECT_EQ(d_->ReadPixel(0, 21), 9);
  EXPECT_EQ(d_->ReadPixel(8, 5), 9);  // columns beyond the plane row stay
}

TEST_F(PictureTest, RefusedFilesLeaveMemoryUnchangedAndSayWhy) {
  d_->FillBox(0, 0, 639, 818, 6);
  auto with_data = [](std::vector<unsigned char> h) {
    for (int i = 0; i < 64; ++i) h.push_back(0xFF);
    return h;
  };
  // A FIFO without a writer and a directory are refused at once, not waited on.
  const std::string fifo = Write({});
  std::filesystem::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::string directory = Write({});
  std::filesystem::remove(directory);
  std::filesystem::create_directory(directory);
  const std::pair<std::string, std::string> refused[] = {
      {Write(with_data(Header(0, 0, 4, 80, 0))), "coding 0 is not run-length"},
      {Write(with_data(Header(0, 819, 4, 80))), "last row 819 beyond display memory"},
      {Write(with_data(Header(0, 10, 4, 81))), "81 bytes per plane row"},
      {Write(with_data(Header(0, 10, 5, 80))), "5 colour planes"},
      {Write(with_data(Header(0, 10, 0, 80))), "0 colour planes"},
      {Write({10, 5, 1}), "header cut short"},
      {fifo, "not a regular file"},
      {directory, "Is a directory"},
      {"/nonexistent/KEL1PIC1.PQ", "No such file or directory"},
      {"", "No such file or directory"},
  };
  for (const auto& [path, reason] : refused) {
    std::string why;
    EXPECT_FALSE(LoadPicture(*d_, path, &why)) << path;
    EXPECT_EQ(why, reason) << path;
  }
  for (int y = 0; y < 819; y += 7)
    for (int x = 0; x < 640; x += 13) ASSERT_EQ(d_->ReadPixel(x, y), 6);
}

TEST_F(PictureTest, ShortPixelDataStopsTheDecoding) {
  d_->FillBox(0, 0, 639, 10, 8);
  auto bytes = Header(0, 9, 4, 80);
  bytes.push_back(0xC3);  // a run whose value byte is missing
  EXPECT_TRUE(LoadPicture(*d_, Write(bytes)));
  EXPECT_EQ(d_->ReadPixel(0, 0), 8);
}

}  // namespace
}  // namespace keltar
