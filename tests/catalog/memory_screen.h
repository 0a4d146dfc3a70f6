// An in-memory terminal for driving the viewer in tests: a screen that keeps
// its cells and a copy of itself at every flush, keys from a script, and a
// printer that records what it is given.
#pragma once

#include <array>
#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "printer.h"
#include "screen.h"

namespace catalog::testing {

struct Rgb6 {
  int red, green, blue;
  bool operator==(const Rgb6&) const = default;
};

class MemoryScreen : public Screen {
 public:
  void Put(int row, int column, Cell cell) override {
    if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) return;
    cells_[Index(row, column)] = cell;
  }
  Cell At(int row, int column) const override {
    if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) return Cell{};
    return cells_[Index(row, column)];
  }
  void Clear() override { cells_.fill(Cell{}); }
  void SetCursorVisible(bool visible) override { cursor_visible = visible; }
  void DefineColour(int colour, int red, int green, int blue) override {
    colours.at(static_cast<std::size_t>(colour)) = Rgb6{red, green, blue};
  }
  void StandardColours() override { colours.fill(std::nullopt); }
  void Flush() override { flushed.push_back(CaptureScreen(*this)); }

  // CP437 text of columns first..last of a row.
  std::string Text(int row, int first = 1, int last = kScreenColumns) const {
    std::string text;
    for (int column = first; column <= last; ++column) {
      text += static_cast<char>(At(row, column).code);
    }
    return text;
  }

  bool cursor_visible = true;
  std::array<std::optional<Rgb6>, 16> colours{};  // redefined colours
  std::vector<ScreenImage> flushed;               // the screen at every flush

 private:
  static int Index(int row, int column) { return (row - 1) * kScreenColumns + column - 1; }
  ScreenImage cells_{};
};

// Keys from a script. kTimePasses in the script stands for a pause: a wait
// with a time limit ends there without a key; other waits pass over it.
class ScriptedKeys : public KeySource {
 public:
  static constexpr int kTimePasses = -100;

  void Add(std::initializer_list<int> keys) { keys_.insert(keys_.end(), keys); }
  int NextKey() override {
    SkipPauses();
    if (keys_.empty()) return kNoMoreKeys;
    const int key = keys_.front();
    keys_.pop_front();
    return key;
  }
  bool WaitForKey() override {
    SkipPauses();
    return !keys_.empty();
  }
  bool KeyWithin(std::chrono::milliseconds limit) override {
    limits.push_back(limit);
    if (!keys_.empty() && keys_.front() == kTimePasses) {
      keys_.pop_front();
      return false;
    }
    return true;
  }
  std::size_t Left() const { return keys_.size(); }

  std::vector<std::chrono::milliseconds> limits;  // of every wait with a time limit

 private:
  void SkipPauses() {
    while (!keys_.empty() && keys_.front() == kTimePasses) keys_.pop_front();
  }
  std::deque<int> keys_;
};

class RecordingPrinter : public Printer {
 public:
  bool Ready() override {
    ++tests;
    return ready;
  }
  bool Print(const std::vector<std::string>& lines) override {
    printouts.push_back(lines);
    return !fails;
  }
  const std::string& Error() const override { return error; }
  const std::string& Receipt() const override { return receipt; }

  bool ready = true;
  bool fails = false;
  std::string error = "the paper caught fire";
  std::string receipt = "Printout sent to the test";
  int tests = 0;
  std::vector<std::vector<std::string>> printouts;
};

}  // namespace catalog::testing
