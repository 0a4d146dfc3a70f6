#pragma once
// What the Dia tests run on.
//
// DiaFixture: KELTAR-DIA as a player reaches it, the real program headless
// on the committed data files, with the bar moved to the game's entry of
// the main menu.
//
// WellTest: the game's own pieces on a headless machine: the Dia screen
// built from the committed first picture, and wells drawn from rows of text
// with the real ball tiles ('.' an empty cell, '1'..'6' a ball of that
// colour), read back the same way.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dia/dia_game.h"
#include "dia/layout.h"
#include "dia/modes.h"
#include "dia/probes.h"
#include "dia/well.h"
#include "display/large_letters.h"
#include "machine/machine.h"
#include "platform/headless_platform.h"
#include "program_fixture.h"
#include "services/services.h"

namespace keltar::testing {

class DiaFixture : public ProgramFixture {
 protected:
  // The main-menu entry of the game.
  static constexpr int kMenuEntry = 3;

  // Waits for the main menu, then moves the bar to the game and presses Enter.
  void EnterSubmenu() {
    p_.Wait(0.5);
    for (int i = 1; i < kMenuEntry; ++i) Keys({kDown});
    Keys({kEnter});
  }
};

// Which entry of the Dia submenu is highlighted: the bar's left end (x 264)
// shows colour 4; 0 when no bar is there.
inline int DiaBarEntry(const Machine& m) {
  int found = 0;
  for (int e = 1; e <= 5; ++e)
    if (m.display.ReadPixel(264, 244 + 18 * (e - 1) + 7) == 4) found = found ? -1 : e;
  return found;
}

// What the player hears of a clearing: a burst is a quick run of blips, 14
// per recorded ball (13 frames and the emptying); the points that follow
// slide down in silence, 0.224 s each time points are paid (once, or twice
// when the wave paid the task too).
struct HeardWave {
  int recorded = 0, payments = 0;
  friend bool operator==(const HeardWave&, const HeardWave&) = default;
  friend std::ostream& operator<<(std::ostream& o, const HeardWave& w) {
    return o << w.recorded << " balls, paid " << w.payments << "x";
  }
};
inline constexpr int kBlipsPerBall = 14;
inline constexpr double kSlideSeconds = 224 * 0.3 / 300;

inline std::vector<HeardWave> HeardWaves(const std::vector<HeadlessPlatform::Tone>& tones,
                                         std::size_t from, double end) {
  std::vector<HeardWave> waves;
  int blips = 0;
  for (std::size_t i = from; i < tones.size(); ++i) {
    ++blips;
    const double next = i + 1 < tones.size() ? tones[i + 1].at : end;
    if (next - tones[i].at < kSlideSeconds / 2) continue;
    waves.push_back(
        {blips / kBlipsPerBall, int(std::lround((next - tones[i].at) / kSlideSeconds))});
    blips = 0;
  }
  return waves;
}

class WellTest : public ::testing::Test {
 protected:
  WellTest() {
    dir_ = std::filesystem::temp_directory_path() /
           ("keltar_dia_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    for (const char* f : {"KEL1PIC1.PQ", "DIASCR.PQ"})
      std::filesystem::copy_file(CommittedDataDir() / f, dir_ / f);
    // Every glyph shows its own code in its top line, so small text can be read back.
    for (int c = 0; c < 256; ++c) font_.glyphs[std::size_t(c)][0] = std::uint8_t(c);
    m_ = std::make_unique<Machine>(p_, font_, dir_);
    s_ = std::make_unique<Services>(*m_);
    m_->vars.SoundOn = 1;
    p_.SetTimeLimit(600);
  }
  ~WellTest() override { std::filesystem::remove_all(dir_); }

  // The screen of a game of the mode with its first task, and its state.
  void Build(dia::DiaMode mode) {
    g_ = std::make_unique<dia::DiaGameState>(mode);
    dia::BuildDiaScreen(*m_, mode);
    if (mode == dia::DiaMode::kArcade) {
      dia::ResetTask(g_->task);
      dia::SetTask(m_->display, g_->task);
    }
  }

  // Draws the rows at the foot of the well (the last string is row 16).
  void PutWell(const std::vector<std::string>& rows) {
    const int first = dia::kRows - int(rows.size());
    for (int i = 0; i < int(rows.size()); ++i)
      for (int c = 0; c < dia::kColumns; ++c)
        PutCell(c, first + i, rows[std::size_t(i)][std::size_t(c)]);
  }
  void PutCell(int c, int r, char ball) {
    const int sx = ball == '.' ? dia::kEmptyStoreX : dia::BallStoreX(ball - '0');
    m_->display.CopyBlock(sx, dia::kBallStoreY, dia::CellX(c), dia::CellY(r), 3, 24);
  }
  // The well's rows 17 - n .. 16 as text, by the centre colours.
  std::vector<std::string> Well(int n = dia::kRows) const {
    std::vector<std::string> rows;
    for (int r = dia::kRows - n; r < dia::kRows; ++r) {
      std::string row;
      for (int c = 0; c < dia::kColumns; ++c) row += CellChar(dia::CellColour(m_->display, c, r));
      rows.push_back(row);
    }
    return rows;
  }
  char Cell(int c, int r) const { return CellChar(dia::CellColour(m_->display, c, r)); }
  static char CellChar(int centre) {
    if (centre == 0) return '.';
    for (int k = 1; k <= 6; ++k)
      if (dia::kBallCentreColour[std::size_t(k)] == centre) return char('0' + k);
    return '?';
  }

  // The first n characters of small text in the top line of the screen.
  std::string TopLeftText(int n) const {
    std::string text;
    for (int k = 0; k < n; ++k) {
      int bits = 0;
      for (int x = 0; x < 8; ++x)
        if (m_->display.ReadPixel(8 * k + x, 0) == 15) bits |= 0x80 >> x;
      text += char(bits);
    }
    return text;
  }

  // True when the screen at (x, y) shows the text in large letters (drawn
  // for comparison into a spare corner of the store).
  bool ShowsLabel(int x, int y, const std::string& text) {
    Display& d = m_->display;
    d.FillBox(0, 480, 639, 499, 0);
    DrawLabel(d, text, 0, 482);
    for (int dy = 0; dy < 16; ++dy)
      for (int dx = 0; dx < 16 * int(text.size()); ++dx)
        if (d.ReadPixel(x + dx, y + dy) != d.ReadPixel(dx, 482 + dy)) return false;
    return true;
  }

  Machine& m() { return *m_; }
  Services& s() { return *s_; }
  dia::DiaGameState& g() { return *g_; }

  std::filesystem::path dir_;
  HeadlessPlatform p_;
  Font font_;
  std::unique_ptr<Machine> m_;
  std::unique_ptr<Services> s_;
  std::unique_ptr<dia::DiaGameState> g_;
};

}  // namespace keltar::testing
