#pragma once
// Recording a whole run of keltar and playing it again (keltar --record FILE,
// keltar --play FILE). The recording's header names what the run depended on
// besides the keys: the version of the rules, the starting tempo, the
// language and the data files (name, size and CRC-32 of each); it also holds
// the level and highscore files as the run found them (deflated, in base64),
// so that a run replays anywhere, whatever the player has saved since. A
// replay runs at the recorded tempo in the recorded language, and refuses a
// recording whose rules or pictures do not match, unless forced. It plays in
// a scratch copy of the data files, so nothing of the player's changes.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "display/data_files.h"
#include "machine/run_settings.h"
#include "platform/console_font.h"
#include "platform/platform.h"
#include "platform/run_recording.h"

namespace keltar {

class Machine;

// Raised with every deliberate change of a rule: recordings made under other
// rules no longer replay the same, and are refused.
inline constexpr int kRulesVersion = 2;

using RecordingHeader = std::vector<std::pair<std::string, std::string>>;

// The header of a run in `dir` (the data files as they are there now).
RecordingHeader MakeRecordingHeader(const DataDirs& dir, const RunSettings& settings);

// The settings a recording was made with (a recording without a language
// was made in German).
RunSettings RecordedSettings(const Recording& recording);

// One line saying what differs between the recording's header and a run in
// `dir` now; empty when they match.
std::string HeaderDifference(const Recording& recording, const DataDirs& dir);

// Runs keltar as RunKeltar does, writing the run to `out` as it goes.
int RunRecordingKeltar(Platform& platform, const Font& font, const DataDirs& dir, std::FILE* out,
                       const std::function<void(Machine&)>& started = {},
                       const RunSettings& settings = {});
// keltar --record FILE: the same into FILE, made when the display opens (a
// start without one leaves no file). The exit status, or 1 when the
// recording could not be made or written whole.
int RecordKeltar(Platform& platform, const Font& font, const DataDirs& dir,
                 const std::string& file, const RunSettings& settings = {});

// What a replay ended with.
struct ReplayOutcome {
  int status = 0;  // the program's exit status (0 when the replay stopped it)
  bool stopped_by_player = false;
  bool ran_to_end = false;  // the recording ran out before the program ended
  std::string game;         // the game entered last from the main menu ("" none)
  std::string mode;         // EASY, SUPER, TRAINER, ARCADE or MAMMUT ("" before a game)
  int round = 0, points = 0, lives = 0;
  std::uint32_t last_screen = 0;  // CRC-32 of the last screen (visible rows and palette)
  // The screen as the program saw it when it took each recorded key.
  struct Screen {
    long long poll;
    std::uint32_t crc;
  };
  std::vector<Screen> screens;
  std::string divergence;  // where the run left the recording, "" when it never did
  long long polls = 0;
  double seconds = 0;  // the run's own time at the end (virtual time when headless)
};

// Replays the recording through `platform` in `dir` (which should hold the
// data files the header names; the caller checks that).
ReplayOutcome ReplayKeltar(Platform& platform, const Font& font, const std::filesystem::path& dir,
                           const Recording& recording);

// The replay's ending as one line: game, mode, round, points, lives, the last
// screen's CRC, the polls made, how it ended (esc: the player stopped it;
// recording: the recording ran out; program: the program ended by itself or
// its window was closed where it was when recorded) and the exit status.
std::string OutcomeLine(const ReplayOutcome& o);

// A fresh temporary directory holding copies of the seven data files of
// another, removed again with the object: a replay plays there.
class ScratchDataCopy {
 public:
  ScratchDataCopy() = default;
  ScratchDataCopy(const ScratchDataCopy&) = delete;
  ScratchDataCopy& operator=(const ScratchDataCopy&) = delete;
  ~ScratchDataCopy();
  // False with the reason when the directory or a copy could not be made.
  // With a recording, the level and highscore files are the ones it began
  // with (it holds them), and only the pictures come from `from`.
  bool Make(const DataDirs& from, std::string* error, const Recording* recording = nullptr);
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// CRC-32 of the visible rows of display memory and the palette.
std::uint32_t ScreenCrc(const std::uint8_t* pixels, const Palette& palette);

}  // namespace keltar
