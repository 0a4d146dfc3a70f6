// keltar-soak: seeded random-key sessions of the whole program, headless on
// the virtual clock, from the main menu through the games, their editors,
// submenus, dialogs and highscore entry. Each session must end through END
// KELTAR I or a closed window, show no failure report and leave every data
// file whole. A failing seed is printed; --seed replays that session alone.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>

#include "session.h"

#if defined(__SANITIZE_ADDRESS__)
#define KELTAR_SOAK_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELTAR_SOAK_SANITIZER 1
#endif
#endif
#ifdef KELTAR_SOAK_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif
#include <csignal>

namespace {

using namespace keltar;

void Usage(const char* self) {
  std::printf(
      "usage: %s [--first SEED] [--count N] [--seed SEED [--trace]] [--data DIR]\n"
      "  --first SEED --count N  run the sessions of seeds SEED .. SEED + N - 1 (1, 100)\n"
      "  --seed SEED             run that one session again (a failing seed is printed)\n"
      "  --trace                 with --seed: print every key and the screen it met\n"
      "  --shot TIME FILE        with --seed: a PNG of the screen at that virtual time\n"
      "  --data DIR              the committed data files (KELTAR_SOURCE_DIR/data)\n"
      "Prints the sessions run, their virtual time and how many sessions reached\n"
      "each place of the program; exit status 1 when a session failed.\n",
      self);
}

// The seed of the session running, for a crash or a sanitizer report.
volatile std::uint64_t running_seed = 0;

void SayCrashedSeed() {
  char line[128];
  // `snprintf` returns the length the whole text needs, even when it had to cut it, and `write`
  // below trusts that number. The buffer must therefore hold the longest message: two seeds of 20
  // digits make 101 characters, so 128 is enough. A longer text needs a larger buffer too.
  const int n = std::snprintf(
      line, sizeof line, "\nsoak: session of seed %llu crashed; replay: keltar-soak --seed %llu\n",
      static_cast<unsigned long long>(running_seed), static_cast<unsigned long long>(running_seed));
  if (n > 0) [[maybe_unused]]
    auto w = ::write(2, line, std::size_t(n));
}

// A session that runs this long on the real clock hangs (the longest take a
// few seconds, under the sanitizers too).
constexpr unsigned kHangSeconds = 300;

// Handler of SIGALRM, which the loop in `main` arms before each session and cancels after it. It
// writes straight to descriptor 2 and leaves through `_exit` with status 3, apart from 1 for a
// failed session and 2 for bad arguments. `_exit` flushes no stdio buffer, so anything printed but
// not flushed by then is lost.
void OnHang(int) {
  char line[128];
  const int n =
      std::snprintf(line, sizeof line,
                    "\nsoak: session of seed %llu hangs (%u s); replay: keltar-soak --seed %llu\n",
                    static_cast<unsigned long long>(running_seed), kHangSeconds,
                    static_cast<unsigned long long>(running_seed));
  if (n > 0) [[maybe_unused]]
    auto w = ::write(2, line, std::size_t(n));
  ::_exit(3);
}

// Names the seed, then puts the default action back and raises the same signal again, so the
// process still dies of that signal and its parent sees the real cause. Without the reset the
// raise would only lead back into this handler.
void OnFatalSignal(int sig) {
  SayCrashedSeed();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t first = 1, count = 100;
  soak::SessionOptions options;
  // The data directory comes from three places, each overriding the one before: the source
  // directory compiled in, the environment variable, and `--data` in the loop below.
  const char* top = std::getenv("KELTAR_SOURCE_DIR");
  std::filesystem::path data = std::filesystem::path(top ? top : KELTAR_SOAK_SOURCE_DIR) / "data";
  for (int i = 1; i < argc; ++i) {
    try {
      const std::string a = argv[i];
      // Takes the argument after the option and moves `i` onto it, so the loop does not read it
      // again as an option. An option at the very end of the line has no value and ends the
      // program with status 2.
      auto value = [&]() -> std::string {
        if (i + 1 >= argc) {
          Usage(argv[0]);
          std::exit(2);
        }
        return argv[++i];
      };
      if (a == "--first") {
        first = std::stoull(value());
      } else if (a == "--count") {
        count = std::stoull(value());
      } else if (a == "--seed") {
        // A replay is a range of one seed. The options are read from left to right, so a `--count`
        // after `--seed` widens the range again.
        first = std::stoull(value());
        count = 1;
      } else if (a == "--shot") {
        // The two values must be taken in separate statements, the time first, because each call
        // of `value` moves on by one argument.
        options.shot_at = std::stod(value());
        options.shot_path = value();
      } else if (a == "--trace") {
        options.trace = true;
      } else if (a == "--data") {
        data = value();
      } else {
        Usage(argv[0]);
        return a == "--help" ? 0 : 2;
      }
    } catch (const std::logic_error&) {  // a number that is none
      // `stoull` and `stod` throw `invalid_argument` for text such as "abc" and `out_of_range` for
      // a number too large; both derive from `logic_error`, so either ends here.
      Usage(argv[0]);
      return 2;
    }
  }
  // One file stands for the whole directory. A wrong path is told here once, before any session
  // starts.
  if (!std::filesystem::exists(data / "KEL1PIC1.PQ")) {
    std::fprintf(stderr, "keltar-soak: no data files in %s\n", data.c_str());
    return 2;
  }
#ifdef KELTAR_SOAK_SANITIZER
  __sanitizer_set_death_callback(SayCrashedSeed);
#endif
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, OnFatalSignal);
  std::signal(SIGALRM, OnHang);

  const Font font = soak::SessionFont();
  options.data_dir = data;
  options.scratch =
      ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::filesystem::temp_directory_path();
  // The options hold only a pointer, so `font` has to outlive every session; it lives until `main`
  // returns.
  options.font = &font;

  std::map<std::string, long> reached;
  long failed = 0, keys = 0, closed = 0, dia_wells = 0;
  double virtual_seconds = 0, longest = 0;
  std::uint64_t longest_seed = 0;
  const auto start = std::chrono::steady_clock::now();
  for (std::uint64_t seed = first; seed < first + count; ++seed) {
    // Set before the alarm is armed and the session starts, so that a handler called at any moment
    // of the session names this seed and not the one before.
    running_seed = seed;
    ::alarm(kHangSeconds);
    const auto session_start = std::chrono::steady_clock::now();
    const soak::SessionResult r = soak::RunSession(seed, options);
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - session_start).count();
    ::alarm(0);
    if (took > longest) {
      longest = took;
      longest_seed = seed;
    }
    // The places of a session are a set, so each session adds at most one to a place and the
    // totals count sessions, not visits.
    for (const auto& place : r.reached) ++reached[place];
    keys += r.keys;
    virtual_seconds += r.virtual_seconds;
    closed += r.window_closed;
    dia_wells += r.dia_wells_checked;
    if (!r.ok) {
      ++failed;
      std::printf("FAILED seed %llu: %s\n  replay: keltar-soak --seed %llu\n",
                  static_cast<unsigned long long>(seed), r.failure.c_str(),
                  static_cast<unsigned long long>(seed));
      // Flushed at once, since a later session that hangs or crashes ends the process without
      // emptying the stdio buffer, and this failure would go unreported.
      std::fflush(stdout);
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("sessions %llu from seed %llu: %ld failed, %ld ended by closing the window\n",
              static_cast<unsigned long long>(count), static_cast<unsigned long long>(first),
              failed, closed);
  std::printf("time %.1f s, virtual %.0f s, keys %ld\n", seconds, virtual_seconds, keys);
  std::printf("Dia wells checked for lines of three as a new column appeared: %ld\n", dia_wells);
  std::printf("longest %.2f s (seed %llu)\n", longest,
              static_cast<unsigned long long>(longest_seed));
  std::printf("sessions that reached:\n");
  for (const auto& [place, n] : reached) std::printf("  %-36s %8ld\n", place.c_str(), n);
  // With `--count 0` the loop never runs, nothing has failed and the status is 0.
  return failed == 0 ? 0 : 1;
}
