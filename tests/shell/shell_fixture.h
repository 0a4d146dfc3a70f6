#pragma once
// Runs the whole program headless in a scratch directory with stand-in
// pictures, and lets a test look at the machine at chosen virtual times.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/headless_platform.h"
#include "platform/program_exit.h"
#include "shell/machine.h"
#include "shell/startup.h"
#include "test_pictures.h"

namespace keltar::testing {

// Thrown by a test's hook to stop the program where it is.
struct StopRun {};

class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("keltar_shell_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    WriteTestPictures(dir_);
    for (auto& g : font_.glyphs) g.fill(0x7E);  // every glyph a solid block
    p_.SetTimeLimit(600);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Keys from the script time on, 0.05 s apart.
  void Keys(std::initializer_list<Keystroke> keys) {
    for (const auto& k : keys) p_.Key(k, 0.05);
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
      return RunKeltar(p_, font_, dir_, [this](Machine& m) { m_ = &m; });
    } catch (const StopRun&) {
      return -1;
    }
  }

  static constexpr Keystroke kDown = Keystroke::Extended(80), kUp = Keystroke::Extended(72),
                             kEnter = Keystroke::Ordinary(13), kEsc = Keystroke::Ordinary(27);

  std::filesystem::path dir_;
  HeadlessPlatform p_;
  Font font_;
  Machine* m_ = nullptr;
};

}  // namespace keltar::testing
