// A scripted KELTAR-COBRA game in a real window: the whole program on the
// SDL back end, entered from the main menu (PLAY EASY, round 1), steered
// pass by pass along the ways the data generator's solver finds through the
// committed boxes, for a minute of play; then ESC, "N", and the program
// ends from the main menu. Run it in a directory holding the data files,
// under a display (bench/cobra_play.sh starts it under Xvfb).
//
// It reports the processor time the program used during the minute (all
// threads, as a share of one core), its peak resident memory, the frames
// the back end presented per second, and the pace of the play loop on the
// real clock against its nominal: Delay 20 per pass, and a moving pass adds
// its step click (0.06 clock ticks for the first of five, 0.04 for the
// others; the lengths of the tones it played are taken) or, with the clicks
// off, Delay 1. From the first round that starts after half the minute, the
// clicks are switched off with "s"; processor time is given for both halves.
// The click of one pass lengthens the wait of the next, so each pass from
// one poll to the next is held against Delay 20 and the click of the pass
// before it.
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_font.h"
#include "bench/wakeups.h"
#include "platform/sdl_platform.h"
#include "shell/startup.h"
#include "tools/datagen/cobra_rules.h"
#include "tools/datagen/cobra_solver.h"

namespace {

using keltar::Keystroke;

constexpr double kPlaySeconds = 60;
constexpr double kPass = 20.0 / 300, kClickOffExtra = 1.0 / 300;  // tempo 5

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

long PeakRssKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

struct Round {
  std::vector<int> requests;  // one direction per pass
  std::vector<bool> moved;    // whether the snake moves in that pass
};

// The solver's way through each committed box, and which of its passes move
// the snake (by the model of the rules).
std::vector<Round> Ways(const std::string& level_file, int rounds) {
  std::ifstream in(level_file, std::ios::binary);
  const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<Round> out;
  for (int n = 1; n <= rounds && std::size_t(n) * 225 <= all.size(); ++n) {
    const auto box =
        keltar::datagen::CobraRound::FromRecord(all.substr(std::size_t(n - 1) * 225, 225));
    const auto way = keltar::datagen::SolveCobraRound(box);
    if (!way) break;
    Round r{*way, {}};
    std::vector<int> prefix;
    auto head = [&] {
      const auto o = keltar::datagen::PlayCobraLife(box, prefix);
      return std::pair(o.head_column * 100 + o.head_row, o.length);
    };
    auto before = head();
    for (int req : *way) {
      prefix.push_back(req);
      const auto after = head();
      r.moved.push_back(after != before);
      before = after;
    }
    out.push_back(std::move(r));
  }
  return out;
}

class BenchPlatform : public keltar::Platform {
 public:
  BenchPlatform(keltar::SdlPlatform& inner, std::vector<Round> rounds, bool trainer)
      : inner_(inner), rounds_(std::move(rounds)), trainer_(trainer) {}

  bool OpenDisplay() override { return inner_.OpenDisplay(); }
  void CloseDisplay() override { inner_.CloseDisplay(); }
  bool Present(const keltar::FrameView& f) override {
    const double at = Now();  // when the frame was handed over
    const bool shown = inner_.Present(f);
    if (shown && phase_ == Phase::kPlay && play_start_ >= 0) presents_.push_back(at);
    return shown;
  }
  double PresentWaitSeconds() const override { return inner_.PresentWaitSeconds(); }
  double Now() const override { return inner_.Now(); }
  double TimeOfDay() const override { return inner_.TimeOfDay(); }
  void SleepUntil(double t) override { inner_.SleepUntil(t); }
  void IdleUntil(double t) override { inner_.IdleUntil(t); }
  bool QueuesTones() const override { return inner_.QueuesTones(); }
  void StartTone(double hz, double s) override {
    inner_.StartTone(hz, s);
    clicks_since_poll_ += s;
    last_click_ = s;
  }
  void ClearTextScreen() override { inner_.ClearTextScreen(); }
  void WriteText(int row, int column, std::string_view t) override {
    inner_.WriteText(row, column, t);
  }

  std::optional<Keystroke> PollKeystroke() override {
    const auto real = inner_.PollKeystroke();  // the window keeps its events
    (void)real;
    const double now = Now();
    if (t0_ < 0) t0_ = now;
    switch (phase_) {
      case Phase::kMenu:
        // The game's entry, then PLAY EASY (or, one down, PLAY TRAINER) and
        // round 1.
        if (trainer_)
          return Timed(
              now, {{4.0, Ext(80)}, {4.6, Ord(13)}, {5.2, Ext(80)}, {5.8, Ord(13)}, {6.4, Ord(13)}},
              Phase::kPlay);
        return Timed(now, {{4.0, Ext(80)}, {4.6, Ord(13)}, {5.2, Ord(13)}, {5.8, Ord(13)}},
                     Phase::kPlay);
      case Phase::kPlay:
        return Pass(now);
      case Phase::kEnd:
        return Timed(now, {{0.5, Ord('n')}, {1.5, Ord(27)}, {2.1, Ord(13)}}, Phase::kDone);
      case Phase::kDone:
        break;
    }
    return std::nullopt;
  }

  void Report(std::FILE* out) const {
    const double seconds = play_end_ - play_start_;
    std::fprintf(out, "played %s for %.1f s: %d rounds finished, %d passes\n",
                 trainer_ ? "TRAINER" : "EASY", seconds, rounds_done_, passes_);
    std::fprintf(out, "CPU: %.2f %% of one core over the play (%.2f s of processor time)\n",
                 100 * cpu_ / seconds, cpu_);
    if (switch_at_ > 0) {
      const double on = switch_at_ - play_start_, off = play_end_ - switch_at_;
      std::fprintf(out, "  clicks on for %.1f s: %.2f %%; clicks off for %.1f s: %.2f %%\n", on,
                   100 * cpu_at_switch_ / on, off, 100 * (cpu_ - cpu_at_switch_) / off);
    }
    const long all = wakeups_end_.process - wakeups_start_.process;
    const long main = wakeups_end_.thread - wakeups_start_.thread;
    std::fprintf(out,
                 "wake-ups: %.1f a second in all, %.1f on the main thread, %.1f on the others "
                 "(the speaker's)\n",
                 double(all) / seconds, double(main) / seconds, double(all - main) / seconds);
    std::fprintf(out, "peak resident memory: %.1f MB (VmHWM)\n", double(PeakRssKb()) / 1024);
    // The most frames shown within any one second, and the shortest gap.
    std::size_t most = 0;
    double gap = 1e9;
    for (std::size_t i = 0, j = 0; i < presents_.size(); ++i) {
      while (presents_[i] - presents_[j] >= 1.0) ++j;
      most = std::max(most, i - j + 1);
      if (i > 0) gap = std::min(gap, presents_[i] - presents_[i - 1]);
    }
    std::fprintf(out,
                 "frames presented: %.1f per second (%zu in all), at most %zu within one "
                 "second, shortest gap %.1f ms\n",
                 double(presents_.size()) / seconds, presents_.size(), most, gap * 1000);
    for (int off = 0; off < 2; ++off) {
      const Pace& p = pace_[off];
      if (p.passes == 0) continue;
      std::fprintf(out,
                   "pace, clicks %s: %d passes (%d moving) took %.4f s, nominal %.4f s: %+.3f %%\n",
                   off ? "off" : "on ", p.passes, p.moving, p.measured, p.nominal,
                   100 * (p.measured / p.nominal - 1));
      // A moving pass, taking the passes that stand still at their nominal Delay 20.
      if (p.moving > 0) {
        const double still = (p.passes - p.moving) * kPass;
        std::fprintf(out, "  a moving pass: %.2f ms, nominal %.2f ms (Delay 20 and %s)\n",
                     1000 * (p.measured - still) / p.moving, 1000 * (p.nominal - still) / p.moving,
                     off ? "Delay 1" : "its click");
      }
    }
  }

 private:
  enum class Phase { kMenu, kPlay, kEnd, kDone };
  struct Timed_ {
    double after;  // seconds after the phase began
    Keystroke key;
  };
  struct Pace {
    int passes = 0, moving = 0;
    double measured = 0, nominal = 0;
  };
  static Keystroke Ord(int c) { return Keystroke::Ordinary(c); }
  static Keystroke Ext(int c) { return Keystroke::Extended(c); }

  std::optional<Keystroke> Timed(double now, std::initializer_list<Timed_> keys, Phase next) {
    if (next_key_ >= keys.size()) return std::nullopt;
    const Timed_& k = keys.begin()[next_key_];
    if (now - t0_ < k.after) return std::nullopt;
    if (++next_key_ == keys.size()) {
      phase_ = next;
      next_key_ = 0;
      t0_ = -1;
    }
    return k.key;
  }

  // One pass of the play loop polls once.
  std::optional<Keystroke> Pass(double now) {
    if (play_start_ < 0) {
      play_start_ = now;
      cpu_ = CpuSeconds();
      wakeups_start_ = keltar::bench::CountWakeups();
    }
    if (now - play_start_ >= kPlaySeconds || round_ >= rounds_.size()) {
      play_end_ = now;
      cpu_ = CpuSeconds() - cpu_;
      wakeups_end_ = keltar::bench::CountWakeups();
      phase_ = Phase::kEnd;
      t0_ = now;
      return Ord(27);
    }
    if (pass_ == 0 && !clicks_off_ && now - play_start_ >= kPlaySeconds / 2) {
      // The "s" pass, before the round's first step: the snake waits, the
      // clicks go off.
      clicks_off_ = true;
      switch_at_ = now;
      cpu_at_switch_ = CpuSeconds() - cpu_;
      last_ = now;
      last_pass_ = -1;
      ++passes_;
      return Ord('s');
    }
    const bool clicks_off = clicks_off_;
    const double click_before = click_of_last_pass_;
    // Before a round's first pass, the click of drawing the new snake counts;
    // the last step's click of the round before went into its retraction.
    click_of_last_pass_ =
        last_pass_ >= 0 ? clicks_since_poll_ : (clicks_since_poll_ > 0 ? last_click_ : 0);
    clicks_since_poll_ = 0;
    // The pass before this one lasted from last_ to now: count it when it
    // was a pass of the same round.
    if (last_pass_ >= 0) {
      Pace& p = pace_[clicks_off];
      p.passes += 1;
      p.moving += last_moved_;
      p.measured += now - last_;
      p.nominal += kPass + (clicks_off ? (last_moved_ ? kClickOffExtra : 0) : click_before);
    }
    ++passes_;
    last_ = now;
    const Round& r = rounds_[round_];
    const int request = r.requests[pass_];
    last_moved_ = r.moved[pass_];
    last_pass_ = pass_;
    if (++pass_ == r.requests.size()) {
      // The round is complete before the next poll: the retraction and the
      // next box lie between, so the pace starts again with its first pass.
      ++round_;
      ++rounds_done_;
      pass_ = 0;
      last_pass_ = -1;
    }
    return Ord('0' + request);
  }

  keltar::SdlPlatform& inner_;
  std::vector<Round> rounds_;
  bool trainer_;
  Phase phase_ = Phase::kMenu;
  double t0_ = -1;
  std::size_t next_key_ = 0;
  std::size_t round_ = 0, pass_ = 0;
  long last_pass_ = -1;
  bool last_moved_ = false, clicks_off_ = false;
  double switch_at_ = -1, cpu_at_switch_ = 0;
  double last_ = 0;
  double clicks_since_poll_ = 0, click_of_last_pass_ = 0, last_click_ = 0;
  double play_start_ = -1, play_end_ = -1, cpu_ = 0;
  keltar::bench::Wakeups wakeups_start_, wakeups_end_;
  int passes_ = 0, rounds_done_ = 0;
  std::vector<double> presents_;
  Pace pace_[2];
};

}  // namespace

// "trainer" as the first argument plays the TRAINER mode instead of EASY.
int main(int argc, char** argv) {
  const bool trainer = argc > 1 && std::string(argv[1]) == "trainer";
  auto font = keltar::bench::BenchFont("cobra_play_bench");
  if (!font) return 1;
  auto ways = Ways("KELTA1-C.PQ", 40);
  if (ways.size() < 2) {
    std::fprintf(stderr, "cobra_play_bench: no level file with solvable boxes here\n");
    return 1;
  }
  keltar::SdlPlatform sdl;
  BenchPlatform platform(sdl, std::move(ways), trainer);
  const int status = keltar::RunKeltar(platform, *font, ".");
  platform.Report(stdout);
  if (std::FILE* f = std::fopen("cobra_play_bench.txt", "w")) {
    platform.Report(f);
    std::fclose(f);
  }
  return status;
}
