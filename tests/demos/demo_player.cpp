// demo_player: plays whole games of keltar headless and records them for the
// suite of recorded games. It sits at the keyboard of the real program and
// decides its keys from what the program shows (the board read back from the
// screen, the shared variables). Where a choice has to be made (where a Ball
// snake goes, where a Dia column falls) it tries every candidate in a forked
// copy of the running program, which plays the candidate up to the next
// choice and reports how it went, and then plays the best one itself: the
// run is deterministic, so the copy saw exactly what the program will do.
// Cobra boxes are played on the way the solver of the data generator finds.
//
//   demo_player GAME OUT.rec      GAME: ball-easy ball-super ball-trainer
//                                 cobra-easy cobra-trainer dia-arcade
//                                 dia-mammut
//
// The same GAME always gives the same recording. The Ball games go on until
// an extra life has come and a bomb has been dropped, the Cobra games through
// four boxes with a life lost in the third, Dia ARCADE until the first task
// is met and MAMMUT to round 5; each is then broken off (Esc, N) and the
// program ended from the main menu. KELTAR_DEMO_SHOTS=DIR writes
// screenshots of the moments that matter (each new round or lives count,
// the first frames of a bomb's flash) to DIR; KELTAR_DEMO_DEBUG=1 prints
// what every Ball candidate came to.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ball/probes.h"
#include "cobra/layout.h"
#include "dia/probes.h"
#include "machine/machine.h"
#include "platform/console_font.h"
#include "platform/headless_platform.h"
#include "platform/png_writer.h"
#include "shell/recorded_run.h"
#include "tools/datagen/cobra_rules.h"
#include "tools/datagen/cobra_solver.h"

namespace keltar {
namespace {

namespace fs = std::filesystem;

constexpr Keystroke kUp = Keystroke::Extended(scan::kUp), kDown = Keystroke::Extended(scan::kDown),
                    kLeft = Keystroke::Extended(scan::kLeft),
                    kRight = Keystroke::Extended(scan::kRight);
constexpr Keystroke Chr(char c) {
  return Keystroke::Ordinary(static_cast<unsigned char>(c));
}
constexpr Keystroke kEnter = Chr('\r'), kEsc = Keystroke::Ordinary(key::kEsc), kSpace = Chr(' ');

// What a forked copy reports about the candidate it played.
struct Report {
  int score = 0;
  int lives = 0;
  int round = 0;
  double value = 0;      // the game's own judgement of the position reached
  bool reached = false;  // it got to the next choice
};

// With KELTAR_DEMO_SHOTS=DIR, screenshots of the moments that matter go
// there (for looking at what a recording holds).
bool g_in_copy = false;
void Shot(const std::uint8_t* pixels, const Palette& palette, const std::string& what) {
  static int n = 0;
  const char* dir = std::getenv("KELTAR_DEMO_SHOTS");
  if (dir == nullptr || g_in_copy || n >= 200) return;
  char name[64];
  std::snprintf(name, sizeof name, "/%03d-", ++n);
  std::string err;
  WriteIndexedPng(std::string(dir) + name + what + ".png", pixels, 640, 480, palette, &err);
}
void Shot(const Machine& m, const std::string& what) {
  Shot(m.display.pixels(), m.display.palette(), what);
}

// The keyboard of the program: menu keys from a queue, each some virtual time
// after the one before, and in a game the keys the game's player decides.
class PlayerPlatform : public HeadlessPlatform {
 public:
  // A player of one game: called at every poll while no queued key is due;
  // returns the key to press, if any.
  using Player = std::function<std::optional<Keystroke>(Machine&)>;

  void SetMachine(Machine* m) { m_ = m; }
  void SetPlayer(Player p) { player_ = std::move(p); }
  // Called with every frame shown.
  std::function<void(const FrameView&)> on_present;
  // Queues keys, each pressed `gap` virtual seconds after the one before.
  void Queue(std::initializer_list<Keystroke> keys, double gap = 0.3) {
    for (const Keystroke& k : keys) queue_.push_back({gap, k});
  }
  void QueueText(const std::string& text, double gap = 0.2) {
    for (char c : text) queue_.push_back({gap, Chr(c)});
  }
  bool QueueEmpty() const { return queue_.empty(); }
  const Player& player() const { return player_; }
  long long polls() const { return polls_; }

  // The first frames shown with a grey background: a bomb's flashes.
  bool Present(const FrameView& frame) override {
    if ((*frame.palette)[0].r != 0 && flash_shots_ < 2) {
      ++flash_shots_;
      Shot(frame.pixels, *frame.palette, "flash");
    }
    if (on_present) on_present(frame);
    return HeadlessPlatform::Present(frame);
  }

  std::optional<Keystroke> PollKeystroke() override {
    ++polls_;
    if (m_ != nullptr) {
      if (!queue_.empty()) {
        if (Now() >= last_key_ + queue_.front().gap) {
          const Keystroke k = queue_.front().key;
          queue_.pop_front();
          last_key_ = Now();
          return k;
        }
      } else if (player_) {
        if (auto k = player_(*m_)) {
          last_key_ = Now();
          return k;
        }
      }
    }
    return HeadlessPlatform::PollKeystroke();
  }

 private:
  struct Queued {
    double gap;
    Keystroke key;
  };
  Machine* m_ = nullptr;
  Player player_;
  std::deque<Queued> queue_;
  double last_key_ = 0;
  long long polls_ = 0;
  int flash_shots_ = 0;
};

// --- trying candidates in forked copies ------------------------------------

std::FILE* g_recording = nullptr;

// Runs `play` in a forked copy of the program for each candidate; the copy
// calls `finish` when it reaches its next choice (or gives up), which sends
// the report back. Returns the reports, by candidate.
class Tryer {
 public:
  // In the copy: the candidate to play, or -1 in the program itself.
  int candidate = -1;
  HeadlessPlatform* platform = nullptr;
  // How much longer than this the copy may play before it gives up.
  double copy_seconds = 300;

  std::vector<Report> TryAll(int n, const std::function<void(int)>& start) {
    std::vector<Report> reports(static_cast<std::size_t>(n));
    std::fflush(nullptr);
    for (int i = 0; i < n; ++i) {
      int fds[2];
      if (::pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(2);
      }
      const pid_t pid = ::fork();
      if (pid < 0) {
        std::perror("fork");
        std::exit(2);
      }
      if (pid == 0) {
        ::close(fds[0]);
        out_ = fds[1];
        // The copy's keys go nowhere: the recording is the program's own.
        const int null = ::open("/dev/null", O_WRONLY);
        if (g_recording != nullptr) ::dup2(null, fileno(g_recording));
        ::dup2(null, 1);
        candidate = i;
        g_in_copy = true;
        if (platform != nullptr) platform->SetTimeLimit(platform->Now() + copy_seconds);
        start(i);
        return {};  // the copy plays on from here
      }
      ::close(fds[1]);
      Report r;
      std::size_t got = 0;
      auto* p = reinterpret_cast<char*>(&r);
      while (got < sizeof r) {
        const ssize_t k = ::read(fds[0], p + got, sizeof r - got);
        if (k <= 0) break;
        got += std::size_t(k);
      }
      ::close(fds[0]);
      int status = 0;
      ::waitpid(pid, &status, 0);
      if (got == sizeof r) reports[std::size_t(i)] = r;
    }
    return reports;
  }

  bool InCopy() const { return candidate >= 0; }

  [[noreturn]] void Finish(const Report& r) {
    const auto* p = reinterpret_cast<const char*>(&r);
    std::size_t put = 0;
    while (put < sizeof r) {
      const ssize_t k = ::write(out_, p + put, sizeof r - put);
      if (k <= 0) break;
      put += std::size_t(k);
    }
    ::_exit(0);
  }

 private:
  int out_ = -1;
};

// --- KELTAR-BALL ---------------------------------------------------------------

// One way to steer a snake: a bomb at once, or right along the top row to a
// column and then down, and once down a few columns to the left or right
// and down again.
struct BallPlan {
  bool bomb = false;
  int column = 20;  // where it turns down (1..20)
  int side = 0;     // -1 left, +1 right, 0 straight down
  int after = 0;    // rows down before it turns sideways
  int shift = 1;    // columns sideways before it turns down again
};

std::vector<BallPlan> BallPlans(int bombs_allowed) {
  std::vector<BallPlan> plans;
  if (bombs_allowed) plans.push_back({true, 0, 0, 0, 0});
  for (int c = 1; c <= 20; ++c) {
    plans.push_back({false, c, 0, 0, 0});
    for (int shift : {1, 3}) {
      if (c > shift) plans.push_back({false, c, -1, 3, shift});
      if (c <= 20 - shift) plans.push_back({false, c, +1, 3, shift});
    }
  }
  return plans;
}

class BallPlayer {
 public:
  // Plays until an extra life has come and a bomb has been dropped.
  BallPlayer(Tryer& tryer, int bomb_cost) : tryer_(tryer), bomb_cost_(bomb_cost) {}

  bool finished() const { return finished_; }

  std::optional<Keystroke> operator()(Machine& m) {
    if (finished_) return std::nullopt;
    const auto& t = m.tables;
    // A new snake stands in the entry cell, not drawn yet, with colours,
    // phases and spins of its own (after a bomb the entry cell is where the
    // bombed snake stood, not drawn either).
    const bool at_start = t.segment_x[1] == 16 && t.segment_y[1] == 16 && t.segment_x[2] == 16 &&
                          t.segment_y[2] == 16;
    if (at_start) {
      const std::uint32_t snake = SnakeSum(m);
      if (snake != snake_) {
        snake_ = snake;
        return Choose(m);
      }
      return std::nullopt;
    }
    return Steer(m);
  }

 private:
  static std::uint32_t SnakeSum(const Machine& m) {
    std::uint32_t sum = 0;
    for (std::size_t i = 1; i <= 28; ++i)
      sum = sum * 131u + std::uint32_t(m.tables.ball_colour[i] * 256 + m.tables.ball_phase[i] * 4 +
                                       m.tables.ball_spin[i]);
    return sum;
  }

  double Value(Machine& m) const {
    const Display& d = m.display;
    double v = m.vars.Score * 1.0 + m.vars.Lives * 3000.0;
    int balls = 0;
    for (int c = 1; c <= 20; ++c) {
      for (int r = 1; r <= 18; ++r) {
        const int k = ball::CellContent(d, c, r);
        if (!ball::IsBall(k)) continue;
        ++balls;
        if (r <= 5) v -= (6 - r) * 40.0;
        // Neighbours of one colour make lines later.
        if (c < 20 && ball::CellContent(d, c + 1, r) == k) v += 2;
        if (r < 18 && ball::CellContent(d, c, r + 1) == k) v += 2;
      }
    }
    return v - balls * 4.0;
  }

  std::optional<Keystroke> Choose(Machine& m) {
    if (tryer_.InCopy() && plans_made_ > 0) {
      tryer_.Finish({m.vars.Score, m.vars.Lives, m.vars.RoundNumber, Value(m), true});
    }
    ++plans_made_;
    if (!tryer_.InCopy()) {
      if (m.vars.RoundNumber != shot_round_ || m.vars.Lives != shot_lives_)
        Shot(m, "round" + std::to_string(m.vars.RoundNumber) + "-lives" +
                    std::to_string(m.vars.Lives));
      shot_round_ = m.vars.RoundNumber;
      shot_lives_ = m.vars.Lives;
    }
    if (last_lives_ > 0 && m.vars.Lives > last_lives_) extra_life_ = true;
    last_lives_ = m.vars.Lives;
    if (!tryer_.InCopy() && extra_life_ && bombs_dropped_ > 0) {
      finished_ = true;
      return kEsc;
    }
    const auto plans = BallPlans(1);
    start_lives_ = m.vars.Lives;
    const auto reports =
        tryer_.TryAll(int(plans.size()), [&](int i) { plan_ = plans[std::size_t(i)]; });
    if (tryer_.InCopy()) return Begin();
    int best = -1;
    double best_value = -1e18;
    for (std::size_t i = 0; i < plans.size(); ++i) {
      const Report& r = reports[i];
      if (std::getenv("KELTAR_DEMO_DEBUG"))
        std::fprintf(stderr, "  plan %zu bomb %d col %d side %d: reached %d score %d value %.0f\n",
                     i, plans[i].bomb, plans[i].column, plans[i].side, r.reached, r.score, r.value);
      double v = r.reached ? r.value : -1e9;
      if (plans[i].bomb) v -= bomb_cost_;
      if (v > best_value) {
        best_value = v;
        best = int(i);
      }
    }
    plan_ = plans[std::size_t(best)];
    if (plan_.bomb) ++bombs_dropped_;
    std::fprintf(stderr, "round %d score %d lives %d: %s col %d side %d after %d\n",
                 m.vars.RoundNumber, m.vars.Score, m.vars.Lives, plan_.bomb ? "bomb" : "snake",
                 plan_.column, plan_.side, plan_.after);
    return Begin();
  }

  std::optional<Keystroke> Begin() {
    phase_ = 0;
    if (plan_.bomb) return kSpace;
    if (plan_.column == 1) {
      phase_ = 1;
      return kDown;
    }
    return std::nullopt;
  }

  // Keys on the way: Down at the plan's column, sideways some rows lower.
  std::optional<Keystroke> Steer(Machine& m) {
    if (tryer_.InCopy() && m.vars.Lives < start_lives_) {
      tryer_.Finish({m.vars.Score, m.vars.Lives, m.vars.RoundNumber, Value(m) - 5000, true});
    }
    if (plan_.bomb) return std::nullopt;
    const int col = (m.tables.segment_x[1] - 16) / 24 + 1;
    const int row = (m.tables.segment_y[1] - 16) / 24 + 1;
    if (phase_ == 0 && col >= plan_.column) {
      phase_ = 1;
      down_row_ = row;
      return kDown;
    }
    if (phase_ == 1 && plan_.side != 0 && row >= down_row_ + plan_.after) {
      phase_ = 2;
      side_column_ = col;
      return plan_.side < 0 ? kLeft : kRight;
    }
    if (phase_ == 2 && std::abs(col - side_column_) >= plan_.shift) {
      phase_ = 3;
      return kDown;
    }
    return std::nullopt;
  }

  Tryer& tryer_;
  int bomb_cost_;
  BallPlan plan_;
  int phase_ = 0, down_row_ = 1, side_column_ = 1;
  int plans_made_ = 0;
  int start_lives_ = 0;
  std::uint32_t snake_ = 0;
  bool finished_ = false;
  int bombs_dropped_ = 0;
  int last_lives_ = 0;
  bool extra_life_ = false;
  int shot_round_ = 0, shot_lives_ = 0;
};

// --- KELTAR-COBRA ----------------------------------------------------------------

class CobraPlayer {
 public:
  // Plays `rounds` boxes; in box `die_in` it first loses a life on purpose.
  CobraPlayer(fs::path level_file, int rounds, int die_in)
      : level_file_(std::move(level_file)), rounds_(rounds), die_in_(die_in) {}

  bool finished() const { return finished_; }
  bool failed() const { return failed_; }

  // Screenshots of the frames of the lost life's end.
  void Shown(const FrameView& frame) {
    if (death_frames_ < 0 || death_frames_ >= 60) return;
    if (++death_frames_ % 12 == 1) Shot(frame.pixels, *frame.palette, "death");
  }

  std::optional<Keystroke> operator()(Machine& m) {
    if (finished_) return std::nullopt;
    if (AtStart(m)) {
      if (!was_at_start_) {
        was_at_start_ = true;
        Plan(m);
        if (finished_) return kEsc;
      }
    } else {
      was_at_start_ = false;
    }
    if (step_ >= way_.size()) return std::nullopt;
    const int d = way_[step_++];
    if (dying_ && step_ == way_.size()) death_frames_ = 0;
    if (d == 0) return std::nullopt;
    return Chr(char('0' + d));
  }

 private:
  static bool AtStart(const Machine& m) {
    const auto& t = m.tables;
    for (int k = 1; k <= 10; ++k) {
      if (t.segment_y[std::size_t(k)] != cobra::CellY(0) ||
          t.segment_x[std::size_t(k)] != t.segment_x[1] - cobra::kCell * (k - 1))
        return false;
    }
    return t.segment_x[1] != 0;
  }

  void Plan(Machine& m) {
    // The game keeps its round to itself: a life that starts with as many
    // lives as the one before starts the next box.
    if (round_ == 0) {
      first_round_ = round_ = m.vars.RoundNumber;
    } else if (m.vars.Lives == lives_) {
      ++round_;
    } else if (!dying_) {
      // A life lost on the solver's way: the rules and the model differ.
      std::fprintf(stderr, "demo_player: a life lost in round %d on the solver's way\n", round_);
      failed_ = true;
    }
    lives_ = m.vars.Lives;
    const int round = round_;
    Shot(m, "round" + std::to_string(round) + "-lives" + std::to_string(lives_));
    if (round > first_round_ + rounds_ - 1) {
      finished_ = true;
      return;
    }
    std::ifstream in(level_file_, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    const auto box = datagen::CobraRound::FromRecord(all.substr(std::size_t(round - 1) * 225, 225));
    step_ = 0;
    dying_ = false;
    death_frames_ = -1;
    if (round == first_round_ + die_in_ - 1 && !died_) {
      died_ = true;
      dying_ = true;
      way_ = DeathWay(box);
      std::fprintf(stderr, "round %d: a life lost in %zu passes\n", round, way_.size());
      return;
    }
    way_ = datagen::SolveCobraRound(box).value_or(std::vector<int>{});
    std::fprintf(stderr, "round %d: solved in %zu passes\n", round, way_.size());
  }

  // A short way that leaves the snake nowhere to go, found by a seeded search
  // on the rules' model.
  static std::vector<int> DeathWay(const datagen::CobraRound& box) {
    std::uint32_t seed = 12345;
    for (int tries = 0; tries < 200000; ++tries) {
      std::vector<int> way;
      const int n = 10 + tries % 30;
      for (int i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        way.push_back(std::array{0, 2, 4, 6, 8}[(seed >> 16) % 5]);
      }
      const auto out = datagen::PlayCobraLife(box, way);
      if (out.stuck) {
        way.resize(std::size_t(out.passes));
        return way;
      }
    }
    return {};
  }

  fs::path level_file_;
  int rounds_, die_in_;
  int first_round_ = 0, round_ = 0, lives_ = 0;
  bool died_ = false, dying_ = false, failed_ = false;
  int death_frames_ = -1;  // frames shown since the last key of the way to the lost life
  bool was_at_start_ = false;
  bool finished_ = false;
  std::vector<int> way_;
  std::size_t step_ = 0;
};

// --- KELTAR-DIA -------------------------------------------------------------------

class DiaPlayer {
 public:
  DiaPlayer(Tryer& tryer, int end_at_round) : tryer_(tryer), end_at_round_(end_at_round) {}
  bool finished() const { return finished_; }

  std::optional<Keystroke> operator()(Machine& m) {
    if (finished_) return std::nullopt;
    const bool spawned = SpawnRowShown(m.display);
    if (keys_.empty() && spawned && !was_spawned_) {
      was_spawned_ = true;
      Choose(m);
      if (finished_) return kEsc;
    }
    if (!spawned) was_spawned_ = false;
    if (keys_.empty()) return std::nullopt;
    const Keystroke k = keys_.front();
    keys_.pop_front();
    return k;
  }

 private:
  // The new column shows in the spawn row above the well.
  static bool SpawnRowShown(const Display& d) {
    for (int y = 26; y < 46; ++y)
      if (d.ReadPixel(164, y) != 0) return true;
    return false;
  }

  double Value(Machine& m) const {
    double v = m.vars.Score;
    for (int c = 0; c < 11; ++c) {
      for (int r = 0; r < 17; ++r) {
        const int k = dia::CellColour(m.display, c, r);
        if (k == 0) continue;
        v -= r < 6 ? (6 - r) * 60.0 : 3.0;
        // The first task is a row of three red balls: pairs of them help.
        if (k == dia::kBallCentreColour[1]) {
          if (c < 10 && dia::CellColour(m.display, c + 1, r) == k) v += 25;
          if (c < 9 && dia::CellColour(m.display, c + 2, r) == k) v += 10;
        }
      }
    }
    return v;
  }

  void Choose(Machine& m) {
    if (tryer_.InCopy() && chosen_ > 0) {
      tryer_.Finish({m.vars.Score, m.vars.Lives, m.vars.RoundNumber, Value(m), true});
    }
    ++chosen_;
    if (!tryer_.InCopy() && m.vars.RoundNumber != shot_round_) {
      shot_round_ = m.vars.RoundNumber;
      Shot(m, "round" + std::to_string(shot_round_));
    }
    if (!tryer_.InCopy() && m.vars.RoundNumber >= end_at_round_) {
      finished_ = true;
      return;
    }
    const auto reports = tryer_.TryAll(33, [&](int i) { keys_ = Keys(i); });
    if (tryer_.InCopy()) return;
    int best = 0;
    double best_value = -1e18;
    for (int i = 0; i < 33; ++i) {
      const Report& r = reports[std::size_t(i)];
      const double v = r.reached ? r.value : -1e9;
      if (v > best_value) {
        best_value = v;
        best = i;
      }
    }
    keys_ = Keys(best);
    std::fprintf(stderr, "round %d score %d: column %d turns %d\n", m.vars.RoundNumber,
                 m.vars.Score, best / 3, best % 3);
  }

  // Candidate i: i % 3 turns, then to column i / 3, then the quick drop.
  static std::deque<Keystroke> Keys(int i) {
    std::deque<Keystroke> keys;
    for (int t = 0; t < i % 3; ++t) keys.push_back(kUp);
    const int column = i / 3;
    for (int c = 5; c > column; --c) keys.push_back(kLeft);
    for (int c = 5; c < column; ++c) keys.push_back(kRight);
    keys.push_back(kEnter);
    return keys;
  }

  Tryer& tryer_;
  int end_at_round_;
  int chosen_ = 0;
  int shot_round_ = 0;
  bool was_spawned_ = false;
  bool finished_ = false;
  std::deque<Keystroke> keys_;
};

// --- the run ------------------------------------------------------------------------

int Run(const std::string& game, const std::string& out_path) {
  const auto font = LoadConsoleFont();
  if (!font) {
    std::fprintf(stderr, "demo_player: no console font (Debian: console-data)\n");
    return 2;
  }
  ScratchDataCopy scratch;
  std::string error;
  if (!scratch.Make(KELTAR_DATA_DIR, &error)) {
    std::fprintf(stderr, "demo_player: %s\n", error.c_str());
    return 2;
  }
  std::FILE* out = std::fopen(out_path.c_str(), "w");
  if (out == nullptr) {
    std::fprintf(stderr, "demo_player: %s: %s\n", out_path.c_str(), std::strerror(errno));
    return 2;
  }
  g_recording = out;

  PlayerPlatform platform;
  Tryer tryer;
  // The main menu comes up after the calibration, its bar on BALL; the
  // first key waits for it.
  std::function<bool()> done;
  std::optional<BallPlayer> ball;
  std::optional<CobraPlayer> cobra;
  std::optional<DiaPlayer> dia;
  if (game.rfind("ball-", 0) == 0) {
    const int mode = game == "ball-easy" ? 1 : game == "ball-super" ? 2 : 3;
    platform.Queue({kEnter}, 1.5);
    for (int i = 1; i < mode; ++i) platform.Queue({kDown});
    platform.Queue({kEnter, kEnter});  // the mode, round 1
    ball.emplace(tryer, 40);
    platform.SetPlayer([&](Machine& m) { return (*ball)(m); });
    done = [&] { return ball->finished(); };
  } else if (game.rfind("cobra-", 0) == 0) {
    platform.Queue({kDown}, 1.5);
    platform.Queue({kEnter});
    if (game == "cobra-trainer") platform.Queue({kDown});
    platform.Queue({kEnter, kEnter});
    cobra.emplace(scratch.path() / "KELTA1-C.PQ", 4, 3);
    platform.SetPlayer([&](Machine& m) { return (*cobra)(m); });
    platform.on_present = [&](const FrameView& f) { cobra->Shown(f); };
    done = [&] { return cobra->finished(); };
  } else if (game == "dia-arcade" || game == "dia-mammut") {
    platform.Queue({kDown}, 1.5);
    platform.Queue({kDown, kEnter});
    if (game == "dia-mammut") platform.Queue({kDown});
    platform.Queue({kEnter});
    dia.emplace(tryer, game == "dia-arcade" ? 2 : 5);
    platform.SetPlayer([&](Machine& m) { return (*dia)(m); });
    done = [&] { return dia->finished(); };
  } else {
    std::fprintf(stderr, "demo_player: unknown game %s\n", game.c_str());
    return 2;
  }
  // Once the player has broken the game off with Esc: N, and END from the
  // main menu.
  PlayerPlatform::Player play = platform.player();
  bool ended = false;
  platform.SetPlayer([&](Machine& m) -> std::optional<Keystroke> {
    if (ended) return std::nullopt;
    auto k = play(m);
    if (done()) {
      ended = true;
      platform.Queue({Chr('n')}, 0.5);
      platform.Queue({kEsc, kEnter}, 1.5);
    }
    return k;
  });
  tryer.platform = &platform;
  platform.SetTimeLimit(7200);
  int status = 0;
  try {
    status = RunRecordingKeltar(platform, *font, scratch.path(), out,
                                [&](Machine& m) { platform.SetMachine(&m); });
  } catch (const HeadlessTimeLimit&) {
    if (tryer.InCopy()) ::_exit(0);
    std::fprintf(stderr, "demo_player: the game ran out of time\n");
    status = 3;
  }
  std::fclose(out);
  if (tryer.InCopy()) ::_exit(0);
  if (cobra && cobra->failed()) return 1;
  return status;
}

}  // namespace
}  // namespace keltar

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: demo_player GAME OUT.rec\n");
    return 2;
  }
  return keltar::Run(argv[1], argv[2]);
}
