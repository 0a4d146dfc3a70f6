#pragma once
// Everything the games run on: display memory, the data files, the random
// numbers, the shared variables, and the keyboard, the timing and the
// speaker, reached through the platform back end.
#include <filesystem>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "display/data_files.h"
#include "display/display.h"
#include "machine/game_state.h"
#include "machine/run_settings.h"
#include "platform/keystroke.h"
#include "platform/platform.h"
#include "platform/random.h"

namespace keltar {

// The palette drift of waiting menus (IdleTwinkle).
struct Twinkle {
  float TwinkleTick = 0;
  int TwinkleState = 0;  // 0 choose a target, 1 fade, 2 hold
  int TwinkleTarget = 1;
  float TwinkleHold = 0;
};

class Machine {
 public:
  Machine(Platform& platform, const Font& font, DataDirs directory = ".");
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Platform& platform() { return platform_; }

  // --- keyboard ---
  // Looks at the keyboard once and returns at once: {0, 0} when no key is
  // pending. A loop that only polls runs at about 1000 passes a second (see
  // PollKey in machine.cpp for how those passes meet the clock).
  Keystroke PollKey();
  // Reads and drops up to 11 pending keystrokes.
  void FlushKeys();

  // --- timing ---
  // Measures the wait loop once and sets Speed and TempoFactor (at the
  // start tempo of the settings).
  void CalibrateSpeed();
  // Waits n / (60 x tempo) seconds (n x TempoFactor / (60 x Speed)); a wait
  // whose loop limit TempoFactor / 3 x n is below 1 returns at once.
  // The waits keep a running deadline, the program's own time. A wait that
  // ends before the display's next refresh returns at once, ahead of the
  // clock: nothing drawn meanwhile could be seen any sooner, and the first
  // wait that reaches the refresh sleeps and shows it there. So a loop of
  // short waits wakes once per refresh and shows the same frames at the
  // same times; a key it reads is up to a refresh later than on the clock,
  // and a tone waits for the program's time before it starts.
  void Delay(double n);

  // --- speaker ---
  // A tone of hz for ticks / 18.2 seconds; waits for the previous tone to end
  // and returns while its own tone plays.
  void Tone(double hz, double ticks);
  // A tone whose time is part of the pace, as a step click that a game's
  // pass takes: like Tone, and the next Delay ends the tone's length later
  // (the program draws on while it plays).
  void PacedTone(double hz, double ticks);

  // Seeds the random numbers from the time of day.
  void SeedRandom() { rnd.Seed(platform_.TimeOfDay()); }

  // Shows the screen when it changed (at most once per display refresh).
  void ShowScreen();
  // For a state that an animation draws with no wait after it (a flash, a
  // frame of a death, a step of a count): shows it at the display's next
  // refresh, sleeping until then if need be, so that it reaches the window
  // and stays there for a refresh before anything drawn after it. A state
  // that looks like what is shown already (nothing drawn, the same pixels
  // drawn again, everything behind a black palette) costs nothing. The time
  // slept is the animation's own: the next Delay waits its full length.
  void ShowAndHold();

  // State a game keeps for the whole program run, such as counters that go
  // on from one game to the next: one object of each type, made on first
  // use and gone with the machine (so every run, and every test, starts
  // afresh).
  template <class T>
  T& RunState() {
    std::shared_ptr<void>& slot = run_state_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

  RunSettings settings;
  float Speed = 1000;
  float TempoFactor = 200;

  Display display;
  DataFiles files;
  Random rnd;
  GameVariables vars;
  WorkingTables tables;
  Twinkle twinkle;

  // Nominal length of one pass of the wait loop.
  static constexpr double kPassSeconds = 50e-6;
  // A loop that only polls takes this long per pass ...
  static constexpr double kPollPassSeconds = 0.001;
  // ... its passes run at most this far ahead of the clock ...
  static constexpr double kPollAheadSeconds = 0.250;
  // ... and fall at most this far behind it (a slow pass is made up for by
  // the passes after it).
  static constexpr double kPollBehindSeconds = 0.050;

 private:
  // How a wait meets the clock: a Delay's may end ahead of it, as long as
  // nothing it would show could reach the window sooner (the display's next
  // refresh is later than its end); other waits end on the clock.
  enum class Clock { kRunAhead, kReal };
  void WaitUntil(double t, Clock clock);
  // The program's own time: the clock, or later where waits and tones have
  // run ahead of it.
  double ProgramTime() const;
  // What showing the screen now would change in the window: nothing, only
  // colour indices (it would look the same), or what the player sees.
  enum class Difference { kNone, kIndices, kVisible };
  Difference CompareShown() const;
  // Moves the running deadline of the waits on by seconds (from now when it
  // has fallen behind).
  void AdvanceDeadline(double seconds);

  Platform& platform_;
  double deadline_ = -1e9;
  double poll_clock_ = -1e9;  // the time of the last pass of a polling loop
  bool show_soon_ = false;    // a change not yet shown came after a key or a wait
  double tone_end_ = -1e9;
  double ahead_ = -1e9;  // the program's time when it ran ahead of the clock
  // The first poll starts the pass clock afresh, as after a wait.
  bool waited_since_poll_ = true;
  bool keyed_ = false;  // the last PollKey returned a key
  std::unordered_map<std::type_index, std::shared_ptr<void>> run_state_;
  // What the window shows: the visible rows and the palette of the frames
  // presented.
  std::vector<std::uint8_t> shown_ = std::vector<std::uint8_t>(kScreenWidth * kScreenHeight);
  Palette shown_palette_{};
};

}  // namespace keltar
