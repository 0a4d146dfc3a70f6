/*
 * Plays the whole program in virtual time with a seeded random player. RunSession draws a plan
 * from the seed, copies the data files to a scratch directory and runs the program on a
 * SoakPlatform. The program's own calls drive the rest: a keyboard poll or a sleep closes the
 * window when due, polls also watch Ball and let the Player press its next key, sleeps watch Dia,
 * and shown frames are searched for a failure report. Everything ends in one SessionResult, which
 * keeps the first failure; afterwards the files are checked and deleted if all went well.
 */
#include "session.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <random>
#include <vector>

#include "ball_lines.h"
#include "dia_lines.h"
#include "machine/machine.h"
#include "platform/headless_platform.h"
#include "platform/keystroke.h"
#include "platform/program_exit.h"
#include "screen.h"
#include "services/dialog_box.h"
#include "shell/main_menu.h"
#include "shell/startup.h"
#include "platform/png_writer.h"

namespace keltar::soak {

namespace {

constexpr Keystroke Ext(int scan) {
  return Keystroke::Extended(scan);
}
constexpr Keystroke Chr(int c) {
  return Keystroke::Ordinary(c);
}
constexpr Keystroke kUp = Ext(scan::kUp), kDown = Ext(scan::kDown), kLeft = Ext(scan::kLeft),
                    kRight = Ext(scan::kRight), kEnter = Chr(key::kEnter), kEsc = Chr(key::kEsc),
                    kSpace = Chr(key::kSpace), kBackspace = Chr(key::kBackspace);
// The codes run on from kF1, so F(2) is one above it. The tables below use F(2) to F(5).
constexpr Keystroke F(int n) {
  return Ext(scan::kF1 + n - 1);
}

// A key with its weight among the keys of one screen.
struct Choice {
  int weight;
  std::function<Keystroke(std::mt19937_64&)> key;
};
// A fixed key ignores the generator, so choosing one costs no further draw.
Choice K(int weight, Keystroke k) {
  return {weight, [k](std::mt19937_64&) { return k; }};
}

// The keys a player presses on one screen, and how often.
class Keys {
 public:
  Keys(std::initializer_list<Choice> choices) : choices_(choices) {
    for (const Choice& c : choices_) total_ += c.weight;
  }
  Keystroke Pick(std::mt19937_64& rng) const {
    // Each weight is a stretch of 0..total_ - 1, and n is reduced until it falls into one. With
    // kTempo (30, 30, 15, 15, 5), n = 70 leaves 40, then 10, and lands on Enter. The weights must
    // add up to at least 1 for the range to be valid.
    int n = std::uniform_int_distribution<int>(0, total_ - 1)(rng);
    for (const Choice& c : choices_) {
      if (n < c.weight) return c.key(rng);
      n -= c.weight;
    }
    // Not reached while total_ is the sum of the weights; it gives every path a return value.
    return choices_.back().key(rng);
  }

 private:
  std::vector<Choice> choices_;
  int total_ = 0;
};

// Any keystroke at all: an ordinary character or one of the extended keys.
Keystroke AnyKey(std::mt19937_64& rng) {
  static constexpr std::array<int, 22> kExtended = {scan::kUp,
                                                    scan::kDown,
                                                    scan::kLeft,
                                                    scan::kRight,
                                                    scan::kHome,
                                                    scan::kEnd,
                                                    scan::kPageUp,
                                                    scan::kPageDown,
                                                    scan::kInsert,
                                                    scan::kDelete,
                                                    59,
                                                    60,
                                                    61,
                                                    62,
                                                    63,
                                                    64,
                                                    65,
                                                    66,
                                                    67,
                                                    68,
                                                    scan::kF11,
                                                    scan::kF12};
  // One draw in three is an extended key, the others are characters from 1 to 255; 0 is not drawn.
  if (std::uniform_int_distribution<int>(0, 2)(rng) == 0)
    return Ext(kExtended[std::uniform_int_distribution<std::size_t>(0, kExtended.size() - 1)(rng)]);
  return Chr(std::uniform_int_distribution<int>(1, 255)(rng));
}
Choice Any(int weight) {
  return {weight, AnyKey};
}
Choice Letter(int weight) {
  return {weight, [](std::mt19937_64& rng) {
            // 0 to 25 are capitals and 26 to 51 small letters, so 27 gives 'b'.
            const int c = std::uniform_int_distribution<int>(0, 51)(rng);
            return Chr(c < 26 ? 'A' + c : 'a' + c - 26);
          }};
}
Choice Digit(int weight) {
  return {weight, [](std::mt19937_64& rng) {
            return Chr('0' + std::uniform_int_distribution<int>(0, 9)(rng));
          }};
}
// The weight is shared by eight keys, so Steer(60) gives each arrow or digit 7.5.
Choice Steer(int weight) {
  return {weight, [](std::mt19937_64& rng) {
            static constexpr std::array<Keystroke, 8> k = {kUp,      kDown,    kLeft,    kRight,
                                                           Chr('8'), Chr('2'), Chr('4'), Chr('6')};
            return k[std::uniform_int_distribution<std::size_t>(0, 7)(rng)];
          }};
}

// Weights count only against others in the same table and need not make 100. These add up to 80,
// so steering gets three quarters of the picks.
const Keys kBallGame = {Steer(60), K(6, kSpace), K(4, kEnter), K(3, Chr('s')), K(3, kEsc), Any(4)};
const Keys kCobraGame = {Steer(80), K(3, Chr('s')), K(3, kEsc), Any(4)};
const Keys kDiaGame = {K(20, kLeft),  K(20, kRight),  K(12, kUp),     K(8, kDown), K(8, kSpace),
                       K(14, kEnter), K(2, Chr('p')), K(2, Chr('s')), K(3, kEsc),  Any(4)};
const Keys kEditor = {K(12, kUp),    K(12, kDown), K(12, kLeft), K(12, kRight),
                      K(25, kSpace), K(4, F(2)),   K(3, F(3)),   K(4, F(4)),
                      K(4, F(5)),    K(4, kEsc),   Any(5)};
const Keys kNameEntry = {Letter(70),    K(8, kSpace), K(7, kBackspace),
                         K(10, kEnter), K(4, kEsc),   Any(3)};
const Keys kFindRound = {Digit(80), K(5, kBackspace), K(12, kEnter), Any(3)};
const Keys kTempo = {K(30, kUp), K(30, kDown), K(15, kEnter), K(15, kEsc), Any(5)};
// For the screens within a submenu that LookAt does not tell apart. The same case with no game
// running uses kTempo.
const Keys kAnother = {K(30, kEnter), K(20, kEsc), K(15, kSpace), Letter(10), Any(25)};

// How often a game's submenu entries are chosen (entry 1 first).
const std::array<std::vector<int>, 4> kSubmenuWeights = {{
    {},
    {20, 14, 14, 24, 7, 9, 12},  // EASY SUPER TRAINER EDITOR INSTRUCTION HIGHSCORE back
    {28, 20, 24, 7, 9, 12},      // EASY TRAINER EDITOR INSTRUCTION HIGHSCORE back
    {40, 34, 8, 8, 10},          // ARCADE MAMMUT INSTRUCTION HIGHSCORE back
}};
// Games count from 1, so index 0 is empty. These names become parts of the strings in `reached`,
// which RunSession later looks up, so both sides must build them alike.
const std::array<const char*, 4> kGameNames = {"", "ball", "cobra", "dia"};
// Must match kSubmenuWeights in order and length: the weights decide which entry is chosen, and
// Submenu then looks up its name here.
const std::array<std::vector<const char*>, 4> kEntryNames = {{
    {},
    {"easy", "super", "trainer", "editor", "instruction", "highscore", "back"},
    {"easy", "trainer", "editor", "instruction", "highscore", "back"},
    {"arcade", "mammut", "instruction", "highscore", "back"},
}};

std::string DialogName(int kind) {
  switch (kind) {
    case dialog::kBreak:
      return "dialog.break";
    case dialog::kTrainer:
      return "dialog.trainer";
    case dialog::kEditor:
      return "dialog.editor-save";
    case dialog::kFindRound:
      return "dialog.find-round";
    case dialog::kCongratulate:
      return "dialog.name-entry";
    default:
      return "dialog.disk-error";
  }
}

// The player: a key for what is on the screen, and the time to the next one.
class Player {
 public:
  // A patient player stays in a game until it is over, almost never
  // breaking off.
  Player(std::uint64_t seed, bool patient) : rng_(seed), patient_(patient) {}

  // About three keys in a hundred ignore the screen altogether. That stops once the session is
  // ending, so that no stray key leads away from the exit.
  Keystroke Next(const Seen& seen, bool ending) {
    if (Chance(3) && !ending) return AnyKey(rng_);
    switch (seen.screen) {
      case Screen::kMainMenu:
        return MainMenu(seen.entry, ending);
      case Screen::kSubmenu:
        return Submenu(seen.game, seen.entry, ending);
      case Screen::kRoundChooser:
        return RoundChooser(ending);
      case Screen::kGame:
        // A paused game waits for P, so even an ending player resumes it first and sends Esc at a
        // later look.
        if (seen.paused) return ending || Chance(30) ? Chr('p') : AnyKey(rng_);
        if (ending) return kEsc;
        {
          const Keystroke k = (seen.game == 1   ? kBallGame
                               : seen.game == 2 ? kCobraGame
                                                : kDiaGame)
                                  .Pick(rng_);
          // For a patient player, nine in ten of the Esc keys drawn become a space. Chance is
          // asked only in that case, so other keys cost no extra draw.
          return patient_ && k == kEsc && !Chance(10) ? kSpace : k;
        }
      case Screen::kEditor:
        return ending ? kEsc : kEditor.Pick(rng_);
      case Screen::kDialog:
        return Dialog(seen.dialog, ending);
      case Screen::kOther:
        // What closes the screen is not known here, so both keys are tried in turn by chance.
        if (ending) return Chance(50) ? kEsc : kEnter;
        return (seen.game == 0 ? kTempo : kAnother).Pick(rng_);
    }
    return kEsc;
  }

  // Seconds to the next key: mostly quick, now and then a pause, and now
  // and then a burst faster than any screen takes keys.
  double Gap(const Seen& seen) {
    const bool playing = seen.screen == Screen::kGame || seen.screen == Screen::kEditor;
    // burst_ counts the short gaps still to come. A burst begun below leaves the present gap as it
    // is and takes effect from the next call.
    if (burst_ > 0) {
      --burst_;
      return std::uniform_real_distribution<double>(0.0005, 0.01)(rng_);
    }
    if (Chance(2)) burst_ = std::uniform_int_distribution<int>(3, 30)(rng_);
    if (Chance(4)) return std::uniform_real_distribution<double>(0.5, 4.0)(rng_);
    return playing ? std::uniform_real_distribution<double>(0.02, 0.35)(rng_)
                   : std::uniform_real_distribution<double>(0.04, 0.4)(rng_);
  }

  // The entry last chosen in a menu (for the record of what was reached).
  std::string chosen;

 private:
  // The draw is 0 to 99, so Chance(4) is true for 0, 1, 2 and 3.
  bool Chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(rng_) < percent; }
  int Weighted(const std::vector<int>& weights) {
    // The distribution counts from 0 and menu entries from 1. A list of n weights therefore yields
    // 1 to n.
    return 1 + int(std::discrete_distribution<int>(weights.begin(), weights.end())(rng_));
  }
  // Down or Up, whichever reaches the goal sooner in a list of n that wraps.
  static Keystroke Towards(int at, int goal, int n) {
    // The added n keeps the value from going negative. In a list of 7, from 6 to 2 is 3 steps
    // down, and 3 <= 7 / 2 gives Down; from 2 to 6 would be 4, so Up gets there in 3.
    return (goal - at + n) % n <= n / 2 ? kDown : kUp;
  }

  Keystroke MainMenu(int entry, bool ending) {
    if (ending) return entry == 5 ? kEnter : kEsc;
    // The goal is kept over several calls because each key moves the bar by one step; if a stray
    // key shifts it, the next look steers back. Four weights yield goals 1 to 4, so entry 5, which
    // the ending player confirms, is not aimed at before.
    if (menu_goal_ == 0) menu_goal_ = Weighted({30, 30, 30, 10});
    if (entry != menu_goal_) return Towards(entry, menu_goal_, 5);
    chosen =
        menu_goal_ == 4 ? "tempo" : std::string(kGameNames[std::size_t(menu_goal_)]) + ".submenu";
    // Cleared only after `chosen` has been built from it; the next visit then draws a new goal.
    menu_goal_ = 0;
    return kEnter;
  }

  Keystroke Submenu(int game, int entry, bool ending) {
    if (ending || Chance(4)) return kEsc;
    const auto& weights = kSubmenuWeights[std::size_t(game)];
    // A goal can outlive its submenu when Esc leaves early. Entry 7 of Ball does not exist in
    // Dia's list of 5, so a goal past the end is drawn again.
    if (sub_goal_ == 0 || sub_goal_ > int(weights.size())) sub_goal_ = Weighted(weights);
    if (entry != sub_goal_) return Towards(entry, sub_goal_, int(weights.size()));
    chosen = std::string(kGameNames[std::size_t(game)]) + ".chose-" +
             kEntryNames[std::size_t(game)][std::size_t(entry - 1)];
    sub_goal_ = 0;
    return kEnter;
  }

  Keystroke RoundChooser(bool ending) {
    if (ending || Chance(6)) return kEsc;
    // -1 means that no count has been drawn, because 0 is a real one: Enter at once. Seven in ten
    // draws are 0 to 5 presses, two are 6 to 40 and one is 94 to 100.
    if (rounds_to_go_ < 0) {
      const int kind = Weighted({70, 20, 10});
      rounds_to_go_ = kind == 1   ? std::uniform_int_distribution<int>(0, 5)(rng_)
                      : kind == 2 ? std::uniform_int_distribution<int>(6, 40)(rng_)
                                  : std::uniform_int_distribution<int>(94, 100)(rng_);
    }
    if (rounds_to_go_ == 0) {
      rounds_to_go_ = -1;
      return kEnter;
    }
    --rounds_to_go_;
    // An Up uses up a press as well, so the count is of keys and not of rounds moved.
    return Chance(5) ? kUp : kDown;
  }

  Keystroke Dialog(int kind, bool ending) {
    switch (kind) {
      case dialog::kBreak:
        // 'n' is the answer used for leaving, so a patient player gives it far less often; both
        // cases of y are tried.
        return ending || Chance(patient_ ? 5 : 35) ? Chr('n') : Chr(Chance(50) ? 'y' : 'Y');
      case dialog::kTrainer:
        return ending || Chance(50) ? Chr('n') : Chr('y');
      case dialog::kEditor:
        return ending || Chance(60) ? Chr('n') : Chr('y');
      case dialog::kFindRound:
        // A digit and Enter are mixed, so that sooner or later a number is both typed and
        // confirmed.
        return ending ? (Chance(50) ? Chr('7') : kEnter) : kFindRound.Pick(rng_);
      case dialog::kCongratulate:
        return ending ? kEsc : kNameEntry.Pick(rng_);
      default:
        return kEnter;
    }
  }

  // Keys and gaps share this one generator. A draw added or dropped anywhere shifts everything
  // after it, and the same seed then plays another session.
  std::mt19937_64 rng_;
  bool patient_;
  int menu_goal_ = 0, sub_goal_ = 0, rounds_to_go_ = -1, burst_ = 0;
};

// The headless back end with the player at its keyboard: each time the
// program looks at the keyboard and the player's next key is due, the player
// looks at the screen and presses it. It also watches every frame shown for
// a failure report, and closes the window at its time, as the real back end
// does when the player closes it.
class SoakPlatform : public HeadlessPlatform {
 public:
  // The result and the font are held by reference, so both must outlive the platform.
  SoakPlatform(std::uint64_t seed, bool patient, double time_of_day, SessionResult& result,
               const Font& font, bool trace)
      : HeadlessPlatform(time_of_day),
        player_(seed, patient),
        result_(result),
        font_(font),
        trace_(trace) {}

  void Plan(double active_seconds, double close_at) {
    end_of_play_ = active_seconds;
    close_at_ = close_at;
  }
  // Until this is called there is no screen to look at: no key is pressed and neither watch runs.
  void SetMachine(Machine* m) { m_ = m; }
  int game = 0;  // the game whose submenu runs

  std::optional<Keystroke> PollKeystroke() override {
    // Closing comes first, so that no key follows the closed window. The watch runs before the
    // press, and the press before the base call, which then finds the new key already entered.
    CloseWhenDue();
    if (m_ != nullptr && game == 1) WatchBallLines();
    if (m_ != nullptr && Now() >= next_key_) Press();
    return HeadlessPlatform::PollKeystroke();
  }
  void SleepUntil(double t) override {
    CloseWhenDue();
    // Dia is watched at its waits instead of its polls, as DiaLineWatch expects.
    if (m_ != nullptr && game == 3) WatchDiaLines();
    HeadlessPlatform::SleepUntil(t);
  }
  bool Present(const FrameView& frame) override {
    if (ShowsFailureReport(frame.pixels, font_)) Fail("a failure report at the top left");
    return HeadlessPlatform::Present(frame);
  }

  void Fail(const std::string& what) {
    // The first failure is kept, since later ones may only follow from it.
    if (!result_.ok) return;
    result_.ok = false;
    char at[64];
    std::snprintf(at, sizeof at, " (at %.2f s)", Now());
    result_.failure = what + at;
  }

 private:
  void CloseWhenDue() {
    // The flag is set before the throw and lets later polls and sleeps pass, so the window closes
    // only once. RunSession needs it to tell this end from an ordinary one, as both give status 0.
    if (Now() < close_at_ || result_.window_closed) return;
    result_.window_closed = true;
    throw ProgramExit{0};
  }

  void WatchBallLines() {
    bool checked = false;
    const std::string left = ball_lines_.Look(*m_, checked);
    // Recorded even when all is well, so that the results show whether the watch ever got to look.
    if (checked) result_.reached.insert("ball.box-checked-for-lines");
    if (!left.empty()) Fail(left);
  }

  void WatchDiaLines() {
    bool checked = false;
    const std::string left = dia_lines_.Look(*m_, checked);
    if (checked) {
      result_.reached.insert("dia.well-checked-for-lines");
      ++result_.dia_wells_checked;
    }
    if (!left.empty()) Fail(left);
  }

  void Press() {
    const Seen seen = LookAt(*m_, game);
    Record(seen);
    // Present sees only frames that are shown; this looks at display memory itself before the key
    // can change the screen.
    if (ShowsFailureReport(m_->display.pixels(), font_)) Fail("a failure report at the top left");
    const bool ending = Now() >= end_of_play_;
    // Cleared first, so that a choice is recorded for the one key that made it.
    player_.chosen.clear();
    const Keystroke k = player_.Next(seen, ending);
    if (!player_.chosen.empty()) result_.reached.insert(player_.chosen);
    if (trace_)
      std::printf("%9.3f  screen %d game %d entry %d dialog %d  key %s%d\n", Now(),
                  int(seen.screen), seen.game, seen.entry, seen.dialog, k.count == 2 ? "ext " : "",
                  k.code);
    PressAt(Now(), k);
    ++result_.keys;
    // The gap goes by the screen seen before the key, not by what the key brings up.
    next_key_ = Now() + player_.Gap(seen);
  }

  void Record(const Seen& seen) {
    const std::string g = kGameNames[std::size_t(seen.game)];
    switch (seen.screen) {
      case Screen::kMainMenu:
        result_.reached.insert("main-menu");
        break;
      case Screen::kSubmenu:
        result_.reached.insert(g + ".submenu");
        break;
      case Screen::kRoundChooser:
        result_.reached.insert(g + ".round-chooser");
        break;
      case Screen::kGame:
        result_.reached.insert(g + ".game");
        break;
      case Screen::kEditor:
        result_.reached.insert(g + ".editor");
        break;
      case Screen::kDialog:
        result_.reached.insert(DialogName(seen.dialog));
        // A dialog carries the game whose submenu runs, and this entry later obliges that game's
        // highscore file to have changed.
        if (seen.dialog == dialog::kCongratulate) result_.reached.insert("name-entry." + g);
        if (seen.dialog == dialog::kDiskError) Fail("the DISK ERROR box");
        break;
      case Screen::kOther:
        break;
    }
    // The highscore channel is opened only for a highscore table.
    const RecordFile& scores = m_->files.Channel(2);
    if (scores.IsOpen()) result_.reached.insert("highscore-table." + scores.name());
  }

  Player player_;
  BallLineWatch ball_lines_;
  DiaLineWatch dia_lines_;
  SessionResult& result_;
  const Font& font_;
  bool trace_;
  Machine* m_ = nullptr;
  double next_key_ = 0.5;
  // Both are replaced by Plan. Without it the player would be leaving from the start, and the
  // window would in effect never close.
  double end_of_play_ = 0, close_at_ = 1e18;
};

// A file that cannot be opened reads as empty and so counts as changed against an original with
// content.
std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

Font SessionFont() {
  // Without a console font, glyphs are made up. The `| 1` keeps every row of a character from
  // being blank, while the space stays empty. In row 0, '0' gives 81 and '1' gives 87, so the
  // digits of a failure report remain distinct.
  if (auto f = LoadConsoleFont()) return *f;
  Font font;
  for (int c = 0; c < 256; ++c)
    for (int r = 0; r < 16; ++r)
      font.glyphs[std::size_t(c)][std::size_t(r)] =
          std::uint8_t(c == ' ' ? 0 : (c * 7 + r * 29) | 1);
  return font;
}

SessionResult RunSession(std::uint64_t seed, const SessionOptions& options) {
  SessionResult result;
  // The plan has a generator apart from the player's, which takes the bare seed. Changing the
  // plan's draws therefore leaves the player's sequence alone, but their order still decides what
  // a seed means.
  std::mt19937_64 plan(seed * 0x9E3779B97F4A7C15ull + 1);
  // Some sessions pass midnight, where the time of day starts again from 0.
  const bool midnight = std::uniform_int_distribution<int>(0, 99)(plan) < 15;
  // A day has 86400 seconds, so these sessions start within its last two minutes.
  const double time_of_day = midnight ? std::uniform_real_distribution<double>(86280, 86399)(plan)
                                      : std::uniform_real_distribution<double>(0, 86000)(plan);
  // Most sessions are short and restless; a quarter play on for long, so
  // that games run to their end and the highscore entry comes up.
  const bool patient = std::uniform_int_distribution<int>(0, 99)(plan) < 25;
  const double active = patient ? std::uniform_real_distribution<double>(300, 1500)(plan)
                                : std::uniform_real_distribution<double>(20, 180)(plan);
  const bool close = std::uniform_int_distribution<int>(0, 99)(plan) < 12;
  // The closing time lies before the end of play, so it meets a player still at it and not one on
  // the way out.
  const double close_at = close ? std::uniform_real_distribution<double>(0.2, active)(plan) : 1e18;

  // Process id and seed together keep sessions running side by side out of each other's files.
  const std::filesystem::path dir =
      options.scratch / ("soak_" + std::to_string(::getpid()) + "_" + std::to_string(seed));
  // Leftovers must go first, because copy_file fails on a target that exists.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (const auto& f : std::filesystem::directory_iterator(options.data_dir))
    if (f.path().extension() == ".PQ")
      std::filesystem::copy_file(f.path(), dir / f.path().filename());

  SoakPlatform platform(seed, patient, time_of_day, result, *options.font, options.trace);
  platform.Plan(active, close_at);
  // Ending takes a few key presses per screen; a session that has not ended
  // long after its play is over is stuck.
  platform.SetTimeLimit(active + 600);

  // The submenus as the program has them, told apart for the player; a
  // failure no game handled would reach the main menu's report.
  GameEntries games = TheGames();
  for (std::size_t i = 0; i < games.size(); ++i) {
    // The original entry is copied into the lambda before the assignment replaces it. `number` is
    // copied too, since the loop variable is gone when the lambda runs.
    games[i] = [&, inner = games[i], number = int(i) + 1](Machine& m, Services& s) {
      platform.game = number;
      try {
        const SubmenuResult r = inner(m, s);
        // Back to 0 on return, or the main menu would be read as a submenu of this game.
        platform.game = 0;
        return r;
      } catch (const std::exception& e) {
        platform.game = 0;
        platform.Fail(std::string("unexpected failure in ") + kGameNames[std::size_t(number)] +
                      ": " + e.what());
        // Passed on, so the program deals with the failure as it would without this wrapper.
        throw;
      }
    };
  }

  Machine* machine = nullptr;
  // A negative time means no picture. The callback holds `machine` by reference because the
  // program sets it later, and it does nothing if that has not happened.
  if (options.shot_at >= 0) {
    platform.At(options.shot_at, [&] {
      if (machine)
        WriteIndexedPng(options.shot_path, machine->display.pixels(), Display::kWidth,
                        Display::kVisibleRows, machine->display.palette());
    });
  }
  // Stays -1 when an exception ends the run, so none of the status branches below applies; the
  // file checks still run.
  int status = -1;
  try {
    status = RunKeltar(
        platform, *options.font, dir,
        [&](Machine& m) {
          machine = &m;
          platform.SetMachine(&m);
        },
        games);
  } catch (const HeadlessTimeLimit& t) {
    platform.Fail("still running " + std::to_string(int(t.at - active)) +
                  " s after the player began to leave");
  } catch (const std::exception& e) {
    platform.Fail(std::string("the program ended through an exception: ") + e.what());
  } catch (...) {
    platform.Fail("the program ended through an unknown exception");
  }
  result.virtual_seconds = platform.Now();

  if (status == 0 && !result.window_closed) {
    // END KELTAR I leaves the picture mode.
    if (platform.display_open()) platform.Fail("ended with status 0 but the window still open");
    result.reached.insert("end");
  } else if (status == 0) {
    result.reached.insert("window-closed");
  } else if (status > 0) {
    // The text left by the program goes into the message, as it may say why the program gave up.
    std::string text;
    for (const auto& t : platform.text_output()) text += " " + t.cp437;
    platform.Fail("ended with status " + std::to_string(status) + ":" + text);
  }
  for (const auto& file : {"BALLSCR.PQ", "COBRASCR.PQ", "DIASCR.PQ", "KELTA1-B.PQ", "KELTA1-C.PQ"})
    if (Slurp(dir / file) != Slurp(options.data_dir / file))
      result.reached.insert(std::string("saved.") + file);
  // A name asked for is a score that goes into the table (unless the window
  // was closed before it was saved).
  const std::array<const char*, 4> tables = {"", "BALLSCR.PQ", "COBRASCR.PQ", "DIASCR.PQ"};
  for (int g = 1; g <= 3; ++g) {
    const std::string game = kGameNames[std::size_t(g)];
    // A name entry without a changed table is a lost score; a closed window is excused.
    if (result.reached.count("name-entry." + game) && !result.window_closed &&
        !result.reached.count(std::string("saved.") + tables[std::size_t(g)]))
      platform.Fail("a name was entered for " + game + " but " + tables[std::size_t(g)] +
                    " is as it was");
  }
  // Runs even after a failure; Fail then ignores what it finds, because the first message stands.
  if (const std::string bad = CheckDataFiles(dir, options.data_dir); !bad.empty())
    platform.Fail(bad);
  if (result.ok) {
    std::filesystem::remove_all(dir);
  } else {
    // Appended directly, since Fail takes no second message. The directory stays so that the state
    // can be looked into.
    result.failure += "; its files are kept in " + dir.string();
  }
  return result;
}

}  // namespace keltar::soak
