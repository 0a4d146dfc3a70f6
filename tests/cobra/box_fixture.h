#pragma once
// Rule tests on small boxes drawn with the real pieces: a machine on the
// headless back end whose store holds the Cobra pieces of the committed
// first picture, and a level file written from boxes drawn as text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cobra/board.h"
#include "cobra/cobra_game.h"
#include "cobra/layout.h"
#include "cobra/play.h"
#include "cobra/probes.h"
#include "cobra/snake.h"
#include "machine/machine.h"
#include "platform/headless_platform.h"
#include "program_fixture.h"
#include "services/services.h"

namespace keltar::testing {

// A record from text: up to 14 lines of 15 cells ('.' empty, '#' obstacle,
// 'M' monster, any other character as it stands); lines left out are empty.
inline std::string Box(const std::vector<std::string>& lines, char unused = '0') {
  std::string record(15, unused);
  record += std::string(210, '0');
  for (std::size_t r = 0; r < lines.size(); ++r) {
    for (std::size_t c = 0; c < lines[r].size(); ++c) {
      const char ch = lines[r][c];
      record[15 + 15 * r + c] = ch == '#' ? '1' : ch == '.' ? '0' : ch;
    }
  }
  return record;
}

inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("keltar_cobra_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::copy_file(CommittedDataDir() / "KEL1PIC1.PQ", dir_ / "KEL1PIC1.PQ");
    machine_ = std::make_unique<Machine>(p_, font_, dir_);
    services_ = std::make_unique<Services>(*machine_);
    m().files.OpenDataFile(1, m().display);
    cobra::StoreCobraPieces(m().display);
    m().display.ClearScreen();
    m().display.StandardPalette();
  }
  void TearDown() override {
    services_.reset();
    machine_.reset();
    std::filesystem::remove_all(dir_);
  }

  Machine& m() { return *machine_; }
  Services& s() { return *services_; }
  std::filesystem::path LevelPath() const { return dir_ / "KELTA1-C.PQ"; }

  // The level file holds these bytes; it is opened on channel 1.
  void UseLevelFile(const std::string& bytes) {
    std::ofstream(LevelPath(), std::ios::binary) << bytes;
    m().files.OpenDataFile(cobra::kLevelFile, m().display);
  }
  void UseBoxes(const std::vector<std::string>& records) {
    std::string all;
    for (const auto& r : records) all += r;
    UseLevelFile(all);
  }

  // The box of round 1 and a new game's first life on it.
  cobra::CobraGame StartOn(const std::string& record) {
    UseBoxes({record});
    int round = 1;
    cobra::CobraBoard(m(), s(), cobra::BoardMode::kBoardOnly, round);
    cobra::CobraGame g;
    cobra::StartLife(m(), g, round);
    return g;
  }

  // The key polled by the next pass of the play loop.
  void Press(int code) { p_.PressAt(p_.Now(), Keystroke::Ordinary(code)); }

  // What a cell shows, read back as the game reads it: '#' obstacle, 'M'
  // monster, '.' free, 's' a part of the snake.
  char Shown(int c, int r) const {
    const cobra::Cell cell = cobra::CellAt(c, r);
    const Display& d = machine_->display;
    const int id = cobra::ColourAt(d, cell, cobra::kIdentityProbe);
    if (id == cobra::kMonsterColour) return 'M';
    if (id == cobra::kObstacleColour) return '#';
    return cobra::BlockedAt(d, cell, cobra::Direction::kLeft) ? 's' : '.';
  }
  std::string ShownRow(int r) const {
    std::string s;
    for (int c = 0; c < cobra::kColumns; ++c) s += Shown(c, r);
    return s;
  }
  // The head's cell as column and row.
  std::pair<int, int> Head() const {
    const cobra::Cell h = cobra::SegmentCell(*machine_, 1);
    return {(h.x - cobra::kBoardLeft) / cobra::kCell, (h.y - cobra::kBoardTop) / cobra::kCell};
  }

  std::filesystem::path dir_;
  HeadlessPlatform p_;
  Font font_;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<Services> services_;
};

}  // namespace keltar::testing
