#pragma once
// The back end of tests and the scripted runner: a virtual clock that every
// wait advances at once, keystrokes from a script, and a record of the tones
// and text-mode output the program produced.
//
// The script runs on the virtual wall clock; the game sees its own clock
// (Now), which stands still while the window is away (HoldAt), as a window's
// does. Without a hold the two are the same.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/held_clock.h"
#include "platform/key_buffer.h"
#include "platform/platform.h"

namespace keltar {

// Thrown when the virtual clock passes the time limit set for a run.
struct HeadlessTimeLimit {
  double at;
};

class HeadlessPlatform : public Platform {
 public:
  struct Tone {
    double at, hz, seconds;
  };
  struct TextOutput {
    int row, column;  // row 0 marks a cleared text screen
    std::string cp437;
  };

  // The virtual clock starts at Now() = 0, showing start_time_of_day.
  explicit HeadlessPlatform(double start_time_of_day = 12 * 3600.0)
      : time_of_day0_(start_time_of_day) {}

  // --- script ---
  // The keystroke becomes pending when the virtual clock reaches `at`.
  void PressAt(double at, Keystroke k);
  // Appends to the script: the key at the script's time, which then moves on
  // by gap seconds (so keys of a script arrive one after another).
  HeadlessPlatform& Key(Keystroke k, double gap = 0.02);
  HeadlessPlatform& Char(char c, double gap = 0.02) {
    return Key(Keystroke::Ordinary(static_cast<unsigned char>(c)), gap);
  }
  HeadlessPlatform& Type(const std::string& cp437, double gap = 0.02);
  HeadlessPlatform& Wait(double seconds) {
    script_time_ += seconds;
    return *this;
  }
  double ScriptTime() const { return script_time_; }
  // Runs the hook once when the virtual clock reaches t (for screenshots and
  // ending a run); hooks may throw to stop the program.
  void At(double t, std::function<void()> hook);
  // Throws HeadlessTimeLimit once the clock passes this many seconds.
  void SetTimeLimit(double seconds) { time_limit_ = seconds; }
  void SetDisplayAvailable(bool available) { display_available_ = available; }
  // Accepts a Present no sooner than this long after the last one shown, as
  // a window does at its display refresh (0, the default, accepts every one).
  void SetRefreshInterval(double seconds) { refresh_interval_ = seconds; }
  // The window loses the focus at the wall clock's `at` and has it back
  // `seconds` later: the game holds meanwhile (unless told not to), and keys
  // scripted for that time go to another window. Hooks run as scheduled.
  void HoldAt(double at, double seconds);
  void SetHoldWhenAway(bool hold) { hold_when_away_ = hold; }
  // The virtual wall clock, which goes on while the game holds.
  double WallTime() const { return now_; }

  // --- what happened ---
  const std::vector<Tone>& tones() const { return tones_; }
  const std::vector<TextOutput>& text_output() const { return text_; }
  bool display_open() const { return display_open_; }
  int pending_keys() const { return buffer_.Size() + int(script_.size()); }
  // The game's times of the frames shown.
  const std::vector<double>& presents() const { return presents_; }
  // Called with every frame shown, at its virtual time, to look at what the
  // window would show.
  void WatchPresents(std::function<void(const FrameView&)> watch) { watch_ = std::move(watch); }

  // --- Platform ---
  bool OpenDisplay() override;
  void CloseDisplay() override { display_open_ = false; }
  bool Present(const FrameView& frame) override;
  double PresentWaitSeconds() const override;
  double Now() const override { return clock_.GameTime(now_); }
  double TimeOfDay() const override;
  void SleepUntil(double t) override;
  // Ends at t or when the next scripted key arrives.
  void IdleUntil(double t) override;
  std::optional<Keystroke> PollKeystroke() override;
  // With queued tones (as a window's speaker has them), a tone started while
  // the one before plays starts when that one ends.
  void SetQueuesTones(bool queues) { queues_tones_ = queues; }
  bool QueuesTones() const override { return queues_tones_; }
  void StartTone(double hz, double seconds) override;
  void ClearTextScreen() override { text_.push_back({0, 0, ""}); }
  void WriteText(int row, int column, std::string_view cp437) override {
    text_.push_back({row, column, std::string(cp437)});
  }

 private:
  struct Scripted {
    double at;
    Keystroke key;
  };
  struct Hook {
    double at;
    std::function<void()> run;
  };
  struct Away {
    double from, to;
  };
  // Moves the wall clock on to t, through the holds on the way.
  void Advance(double t);
  // Moves the wall clock on until the game's clock shows t.
  void AdvanceGame(double t);
  void Deliver();

  double now_ = 0;  // the wall clock
  HeldClock clock_;
  std::deque<Away> away_;
  bool hold_when_away_ = true;
  double time_of_day0_;
  double script_time_ = 0;
  double time_limit_ = 1e9;
  double refresh_interval_ = 0;
  bool display_available_ = true;
  bool display_open_ = false;
  KeyBuffer buffer_;
  std::deque<Scripted> script_;
  std::vector<Hook> hooks_;
  std::vector<Tone> tones_;
  bool queues_tones_ = false;
  std::vector<double> presents_;
  std::function<void(const FrameView&)> watch_;
  std::vector<TextOutput> text_;
};

}  // namespace keltar
