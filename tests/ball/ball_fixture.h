#pragma once
// What the KELTAR-BALL tests run on.
//
// BallFixture: the real program, headless, on the committed data files (or
// on a level file of the test's own), from the main menu.
//
// BallBoardTest: a machine with the Ball pieces in the store, the level file
// of the test open on channel 1 and the box drawn from text: each row of 20
// characters is '.' for an empty cell, '#' for a block and '1'..'6' for a
// ball of that colour. Rules run on it as the game runs them, and the box is
// read back the same way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ball/ball_game.h"
#include "ball/board.h"
#include "ball/layout.h"
#include "ball/level_file.h"
#include "ball/probes.h"
#include "ball/submenu.h"
#include "display/large_letters.h"
#include "machine/machine.h"
#include "platform/headless_platform.h"
#include "program_fixture.h"
#include "services/services.h"

namespace keltar::testing {

using Box = std::vector<std::string>;  // rows from the top; missing rows at the top are empty

// A level record from the rows of a box ('#' a block, anything else empty),
// the rows given ending at row 18.
inline std::string LevelRecord(const Box& rows) {
  std::string record(ball::kRecordLength, '0');
  const int first = ball::kRows - int(rows.size()) + 1;
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (int c = 1; c <= ball::kColumns && c <= int(rows[i].size()); ++c)
      if (rows[i][std::size_t(c - 1)] == '#')
        record[std::size_t(ball::kColumns * (first + int(i) - 1) + c - 1)] = '1';
  return record;
}

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// Keys by character or scan code.
inline constexpr Keystroke Char(char c) {
  return Keystroke::Ordinary(static_cast<unsigned char>(c));
}
inline constexpr Keystroke kSpace = Keystroke::Ordinary(key::kSpace);
inline constexpr Keystroke kBackspace = Keystroke::Ordinary(key::kBackspace);
inline constexpr Keystroke F(int n) {
  return Keystroke::Extended(scan::kF1 + n - 1);
}

// True when the 16 x 16 place at (x, y) shows the large letter.
inline bool ShowsLetterAt(const Machine& m, int x, int y, char letter) {
  const auto cell = FindLabelCell(letter);
  const auto& sheet = m.display.letter_sheet.pixels;
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i)
      if (m.display.ReadPixel(x + i, y + j) !=
          sheet[std::size_t((cell->y - 762 + j) * 256 + cell->x + i)])
        return false;
  return true;
}

class BallFixture : public ProgramFixture {
 protected:
  // The main-menu entry of the game.
  static constexpr int kMenuEntry = 1;

  // Waits for the main menu, then moves the bar to the game and presses Enter.
  void EnterSubmenu() {
    p_.Wait(0.5);
    for (int i = 1; i < kMenuEntry; ++i) Keys({kDown});
    Keys({kEnter});
  }

  // Rounds of the test's own level file, from round 1 (empty records are
  // written as given). Call before Run().
  void WriteLevels(const std::vector<std::string>& records) {
    std::string bytes;
    for (const auto& r : records) bytes += r;
    WriteFile(dir_ / "KELTA1-B.PQ", bytes);
  }
};

class BallBoardTest : public ::testing::Test {
 protected:
  BallBoardTest() {
    dir_ = std::filesystem::temp_directory_path() /
           ("keltar_ball_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::copy_file(CommittedDataDir() / "KEL1PIC1.PQ", dir_ / "KEL1PIC1.PQ");
    platform_.SetTimeLimit(600);
    m_ = std::make_unique<Machine>(platform_, font_, dir_);
    s_ = std::make_unique<Services>(*m_);
    ball::PrepareBallScreen(*m_);
    m_->display.StandardPalette();
    ball::DrawBoardFrame(m_->display);
    Draw({});
  }
  ~BallBoardTest() override { std::filesystem::remove_all(dir_); }

  Machine& m() { return *m_; }
  Display& d() { return m_->display; }

  static constexpr Keystroke kDown = Keystroke::Extended(scan::kDown),
                             kUp = Keystroke::Extended(scan::kUp),
                             kLeft = Keystroke::Extended(scan::kLeft),
                             kRight = Keystroke::Extended(scan::kRight),
                             kEnter = Keystroke::Ordinary(key::kEnter),
                             kEsc = Keystroke::Ordinary(key::kEsc);

  // Draws the whole box: the rows given end at row 18, the rows above them
  // are empty.
  void Draw(const Box& rows) {
    const int first = ball::kRows - int(rows.size()) + 1;
    for (int r = 1; r <= ball::kRows; ++r) {
      for (int c = 1; c <= ball::kColumns; ++c) {
        char ch = '.';
        if (r >= first) ch = rows[std::size_t(r - first)][std::size_t(c - 1)];
        ball::Point piece = ball::kEmptyPiece;
        if (ch == '#') piece = ball::kBlockPiece;
        if (ch >= '1' && ch <= '6') piece = ball::BallPiece(ch - '0', 1);
        ball::DrawPiece(d(), piece, ball::CellX(c), ball::CellY(r));
      }
    }
  }

  // The bottom `n` rows of the box as text ('?' for a cell that is none of
  // the pieces).
  Box Bottom(int n) const {
    Box rows;
    for (int r = ball::kRows - n + 1; r <= ball::kRows; ++r) {
      std::string row;
      for (int c = 1; c <= ball::kColumns; ++c) row += CellChar(c, r);
      rows.push_back(row);
    }
    return rows;
  }
  char CellChar(int c, int r) const {
    const int content = ball::CellContent(m_->display, c, r);
    if (content == ball::kEmpty) return '.';
    if (content == ball::kBlock) return '#';
    for (int k = 1; k <= 6; ++k) {
      const ball::Point p = ball::BallPiece(k, 1);
      if (content == m_->display.ReadPixel(p.x + 12, p.y + 12)) return char('0' + k);
    }
    return '?';
  }

  // True when the 16 x 16 place at (x, y) shows the large letter.
  bool ShowsLetter(int x, int y, char letter) const { return ShowsLetterAt(*m_, x, y, letter); }
  bool ShowsText(int x, int y, const std::string& text) const {
    for (std::size_t i = 0; i < text.size(); ++i)
      if (!ShowsLetter(x + 16 * int(i), y, text[i])) return false;
    return true;
  }

  // A level file of the test's own, open on channel 1.
  void UseLevels(const std::vector<std::string>& records) {
    std::string bytes;
    for (const auto& r : records) bytes += r;
    WriteFile(LevelPath(), bytes);
    m_->files.OpenDataFile(3, m_->display);
  }
  std::filesystem::path LevelPath() const { return dir_ / "KELTA1-B.PQ"; }

  std::filesystem::path dir_;
  HeadlessPlatform platform_;
  Font font_;
  std::unique_ptr<Machine> m_;
  std::unique_ptr<Services> s_;
  ball::BallSession session_;
  ball::BallGame g_{session_};
};

}  // namespace keltar::testing
