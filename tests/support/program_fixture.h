#pragma once
// Runs the whole program headless in a scratch directory and lets a test
// drive it with keys and look at the machine at chosen virtual times. The
// directory starts with the committed data files (the pictures, levels and
// highscore tables the game ships with); a fixture may put other files there
// in PrepareDirectory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "machine/machine.h"
#include "platform/headless_platform.h"
#include "platform/keystroke.h"
#include "platform/program_exit.h"
#include "shell/startup.h"

namespace keltar::testing {

// Thrown by a test's hook to stop the program where it is.
struct StopRun {};

// The committed data/ folder of the source tree.
inline std::filesystem::path CommittedDataDir() {
  const char* top = std::getenv("KELTAR_SOURCE_DIR");
  return std::filesystem::path(top ? top : ".") / "data";
}

class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("keltar_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_suite()->name() + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    PrepareDirectory();
    for (auto& g : font_.glyphs) g.fill(0x7E);  // every glyph a solid block
    p_.SetTimeLimit(600);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Fills the scratch directory; by default with the seven committed files.
  virtual void PrepareDirectory() {
    for (const auto& f : std::filesystem::directory_iterator(CommittedDataDir()))
      if (f.path().extension() == ".PQ")
        std::filesystem::copy_file(f.path(), dir_ / f.path().filename());
  }

  // Keys from the script time on, `gap` seconds apart.
  void Keys(std::initializer_list<Keystroke> keys, double gap = 0.05) {
    for (const auto& k : keys) p_.Key(k, gap);
  }
  void At(double t, std::function<void(Machine&)> look) {
    p_.At(t, [this, look] { look(*m_); });
  }
  void StopAt(double t) {
    p_.At(t, [] { throw StopRun{}; });
  }
  // Runs until the program ends (its status) or a hook stops it (-1).
  int Run() {
    try {
      return RunKeltar(
          p_, font_, dir_, [this](Machine& m) { m_ = &m; }, games_, settings_);
    } catch (const StopRun&) {
      return -1;
    }
  }

  static constexpr Keystroke kDown = Keystroke::Extended(scan::kDown),
                             kUp = Keystroke::Extended(scan::kUp),
                             kLeft = Keystroke::Extended(scan::kLeft),
                             kRight = Keystroke::Extended(scan::kRight),
                             kEnter = Keystroke::Ordinary(key::kEnter),
                             kEsc = Keystroke::Ordinary(key::kEsc);

  std::filesystem::path dir_;
  HeadlessPlatform p_;
  Font font_;
  Machine* m_ = nullptr;
  GameEntries games_ = TheGames();  // a test may put stand-ins here
  RunSettings settings_;
};

// The highlighted entry of the main menu: the bar's left end (x 128) shows
// colour 4; 0 when no bar is there.
inline int MainMenuBarEntry(const Machine& m) {
  int found = 0;
  for (int e = 1; e <= 5; ++e) {
    if (m.display.ReadPixel(128, 178 + 18 * (e - 1) + 7) == 4) {
      EXPECT_EQ(found, 0) << "two bars";
      found = e;
    }
  }
  return found;
}

}  // namespace keltar::testing
