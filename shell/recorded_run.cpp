/*
 * Ties a run of the game to a recording and plays it back. MakeRecordingHeader notes what the run
 * depends on before it starts, and the two recording functions pass those lines to a
 * RecordingPlatform wrapped around the real one. For a replay, HeaderDifference compares the lines
 * with the present state, ScratchDataCopy::Make lays out the data files, and ReplayKeltar runs the
 * game again on a ReplayPlatform, gathering the outcome through callbacks while the machine still
 * exists. Content, ContentLine and Uncontent share one text format for embedded files, so a change
 * to one needs the others changed too.
 */
#include "shell/recorded_run.h"

#include <stdlib.h>
#include <zlib.h>

#include <array>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "dia/dia_game.h"
#include "display/data_files.h"
#include "machine/machine.h"
#include "shell/main_menu.h"
#include "shell/startup.h"

namespace keltar {

namespace {

// Data files are numbered from 1, so the loops run from 1 up to and including this count.
constexpr int kDataFileCount = 7;
// Indexed by a game's position in TheGames(), so the order must stay the same there and here;
// ModeName also relies on index 2 being the DIA game.
constexpr std::array<const char*, 3> kGameNames = {"KELTAR-BALL", "KELTAR-COBRA", "KELTAR-DIA"};

// "SIZE CRC" of a data file, or "missing".
std::string FileSum(const std::filesystem::path& path) {
  // A file that cannot be opened is no error here: "missing" goes into the header like a sum, so a
  // file absent both when recorded and now counts as equal.
  std::ifstream in(path, std::ios::binary);
  if (!in) return "missing";
  uLong crc = crc32(0L, Z_NULL, 0);
  std::uintmax_t size = 0;
  std::array<char, 65536> buf;
  while (in) {
    // A short last block sets the stream's fail state, yet gcount still tells how many bytes came,
    // so they are summed before the loop condition ends the loop. A file of exactly 65536 bytes
    // takes a second read that yields 0 and breaks.
    in.read(buf.data(), buf.size());
    const auto n = in.gcount();
    if (n <= 0) break;
    crc = crc32(crc, reinterpret_cast<const Bytef*>(buf.data()), uInt(n));
    size += std::uintmax_t(n);
  }
  char text[48];
  // HeaderDifference builds the same text for an embedded copy and compares the two as strings, so
  // the spacing and the eight hex digits must agree in both places.
  std::snprintf(text, sizeof text, "%ju %08lx", size, static_cast<unsigned long>(crc));
  return text;
}

std::string ReadFile(const std::filesystem::path& path, bool* ok) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  *ok = bool(in) || in.eof();
  return bytes;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Only the low `held` bits of `bits` are still to be written; older ones drift out at the top,
// which is harmless in an unsigned value. The single byte 77 gives 77 >> 2 = 19, "T", and leaves 2
// bits.
std::string Base64(const std::string& bytes) {
  std::string out;
  std::uint32_t bits = 0;
  int held = 0;
  for (unsigned char c : bytes) {
    bits = (bits << 8) | c;
    held += 8;
    while (held >= 6) out += kBase64[(bits >> (held -= 6)) & 63];
  }
  // The leftover bits are moved to the top of a last group of six: for the byte 77, (77 << 4) & 63
  // = 16, "Q", and padding makes it "TQ==".
  if (held > 0) out += kBase64[(bits << (6 - held)) & 63];
  while (out.size() % 4) out += '=';
  return out;
}

// The reverse of Base64: a byte comes out as soon as 8 bits are held, and the spare bits before
// the padding are dropped. "TQ==" gives 19 and 16, together 1232, and 1232 >> 4 = 77. Any
// character outside the alphabet rejects the whole text.
std::optional<std::string> FromBase64(const std::string& text) {
  std::string out;
  std::uint32_t bits = 0;
  int held = 0;
  for (char c : text) {
    if (c == '=') break;
    const char* at = std::strchr(kBase64, c);
    // strchr also finds the terminating zero of kBase64, so a zero character must be turned away
    // here or it would count as value 64.
    if (c == 0 || at == nullptr) return std::nullopt;
    bits = (bits << 6) | std::uint32_t(at - kBase64);
    held += 6;
    if (held >= 8) out += char((bits >> (held -= 8)) & 255);
  }
  return out;
}

// "SIZE BASE64" of a level or highscore file's bytes, deflated.
std::string Content(const std::string& bytes) {
  // compressBound gives the largest size deflating can need, so the buffer suffices for any input;
  // compress2 then lowers `size` to what it used and the string is cut to that. The original
  // length goes in front because Uncontent needs it to size its buffer.
  uLongf size = compressBound(uLong(bytes.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
            reinterpret_cast<const Bytef*>(bytes.data()), uLong(bytes.size()), 9);
  packed.resize(size);
  return std::to_string(bytes.size()) + " " + Base64(packed);
}

// The bytes of a "content NAME SIZE BASE64" line's value after NAME.
std::optional<std::string> Uncontent(const std::string& value) {
  std::istringstream in(value);
  std::size_t size = 0;
  std::string text;
  // The size is read from the recording, so it is bounded to 1 MiB before anything is allocated.
  // MakeRecordingHeader keeps to the same bound when it writes.
  if (!(in >> size >> text) || size > (std::size_t(1) << 20)) return std::nullopt;
  const auto packed = FromBase64(text);
  if (!packed) return std::nullopt;
  std::string bytes(size, '\0');
  uLongf got = uLongf(size);
  // The stated size must be exact: uncompress fails when the data needs more room, and the test of
  // `got` catches data that ends short.
  if (uncompress(reinterpret_cast<Bytef*>(bytes.data()), &got,
                 reinterpret_cast<const Bytef*>(packed->data()), uLong(packed->size())) != Z_OK ||
      got != size)
    return std::nullopt;
  return bytes;
}

// The recording's copy of data file `name`, if it holds one.
std::optional<std::string> ContentLine(const Recording& r, const std::string& name) {
  for (const auto& [n, v] : r.header) {
    // The space belongs to the comparison, so a name that merely begins another file's name does
    // not match. The first matching line is taken.
    if (n == "content" && v.compare(0, name.size() + 1, name + " ") == 0)
      return v.substr(name.size() + 1);
  }
  return std::nullopt;
}

// The mode of the game entered last, by its name.
std::string ModeName(int game, int play_mode, dia::DiaMode dia_mode) {
  // Game 2 keeps its mode apart from PlayMode, so the play mode is ignored for it. A play mode
  // without a name comes out as its number, which keeps it visible in the outcome.
  if (game == 2) return dia_mode == dia::DiaMode::kMammut ? "MAMMUT" : "ARCADE";
  if (game < 0) return "";
  switch (play_mode) {
    case 1:
      return "EASY";
    case 2:
      return "SUPER";
    case 3:
      return "TRAINER";
  }
  return std::to_string(play_mode);
}

// The games of the main menu, each noting that it was entered.
GameEntries NotingGames(int* last) {
  // Each entry is wrapped in a function that stores its index before calling the real game.
  // Storing it first matters because a replay can leave a game by an exception. `last` must
  // outlive the returned entries.
  GameEntries games = TheGames();
  for (std::size_t i = 0; i < games.size(); ++i) {
    games[i] = [inner = games[i], i, last](Machine& m, Services& s) {
      *last = int(i);
      return inner(m, s);
    };
  }
  return games;
}

}  // namespace

ScratchDataCopy::~ScratchDataCopy() {
  // An empty path means that no directory was made, so there is nothing to remove. The error_code
  // form keeps a failed removal from throwing out of the destructor.
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

bool ScratchDataCopy::Make(const DataDirs& from, std::string* error, const Recording* recording) {
  std::string pattern = (std::filesystem::temp_directory_path() / "keltar-replay-XXXXXX").string();
  // mkdtemp replaces the X's within the string itself, so it needs a writable buffer, and
  // `pattern` holds the real name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) {
    *error = "cannot create a temporary directory: " + std::string(std::strerror(errno));
    return false;
  }
  // Set before any file is copied, so that the destructor also clears away a directory left half
  // filled by a failure below.
  path_ = pattern;
  for (int n = 1; n <= kDataFileCount; ++n) {
    const char* name = DataFile(n).name;
    const auto held = recording ? ContentLine(*recording, name) : std::nullopt;
    // A copy in the recording goes before the file in `from`. When it is damaged, Make fails
    // instead of falling back to that file, which could make the replay run differently.
    if (held) {
      const auto bytes = Uncontent(*held);
      std::ofstream out(path_ / name, std::ios::binary);
      if (bytes) out.write(bytes->data(), std::streamsize(bytes->size()));
      if (!bytes || !out) {
        *error = std::string(name) + ": " +
                 (bytes ? "cannot be written" : "the recording's copy is damaged");
        return false;
      }
      continue;
    }
    std::error_code ec;
    if (!std::filesystem::copy_file(from.PathOf(n), path_ / name, ec)) {
      *error = std::string(name) + ": " + ec.message();
      return false;
    }
  }
  return true;
}

// One sum runs over the pixels and then the palette, so a change of colours alone changes it too.
// Sums from recorded and replayed runs compare only while this order stays.
std::uint32_t ScreenCrc(const std::uint8_t* pixels, const Palette& palette) {
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, pixels, uInt(kScreenWidth * kScreenHeight));
  for (const Rgb6& c : palette) {
    // The components are copied into a plain byte array so that the sum does not depend on how
    // Rgb6 is laid out in memory.
    const Bytef rgb[3] = {c.r, c.g, c.b};
    crc = crc32(crc, rgb, 3);
  }
  return std::uint32_t(crc);
}

RecordingHeader MakeRecordingHeader(const DataDirs& dir, const RunSettings& settings) {
  RecordingHeader h;
  h.emplace_back("version", KELTAR_VERSION);
  h.emplace_back("rules", std::to_string(kRulesVersion));
  h.emplace_back("tempo", std::to_string(settings.start_tempo));
  h.emplace_back("language", settings.language == Language::kEnglish ? "en" : "de");
  // Each data file gets a "file" line, even a missing one, since HeaderDifference reports a file
  // that the recording does not name.
  for (int n = 1; n <= kDataFileCount; ++n) {
    const char* name = DataFile(n).name;
    h.emplace_back("file", std::string(name) + " " + FileSum(dir.PathOf(n)));
  }
  // The player's files as the run finds them (a record format's file is
  // small: tens of kilobytes, a few when deflated).
  for (int n = 1; n <= kDataFileCount; ++n) {
    if (DataFile(n).record_length == 0) continue;
    bool ok = false;
    const std::string bytes = ReadFile(dir.PathOf(n), &ok);
    // A file that cannot be read or is over 1 MiB gets no "content" line, as Uncontent would
    // refuse it; a replay then depends on the file in its own directory.
    if (ok && bytes.size() <= (std::size_t(1) << 20))
      h.emplace_back("content", std::string(DataFile(n).name) + " " + Content(bytes));
  }
  return h;
}

RunSettings RecordedSettings(const Recording& recording) {
  RunSettings s;
  const std::string tempo = recording.Header("tempo").value_or("");
  // Just one digit in the range is taken. Anything else leaves the default tempo in place, which
  // HeaderDifference uses to notice a bad value.
  if (tempo.size() == 1 && tempo[0] >= '0' + kSlowestTempo && tempo[0] <= '0' + kQuickestTempo) {
    s.start_tempo = tempo[0] - '0';
  }
  if (recording.Header("language") == "en") s.language = Language::kEnglish;
  return s;
}

std::string HeaderDifference(const Recording& recording, const DataDirs& dir) {
  // The settings are left at their defaults because only the "file" lines of this header are
  // looked at below. A difference in language is not reported, as a replay takes the recorded one.
  const RecordingHeader now = MakeRecordingHeader(dir, {});
  const auto rules = recording.Header("rules");
  // A recording with no rules line compares as different too, and is reported as "(none)".
  if (rules != std::to_string(kRulesVersion)) {
    return "recorded under rules " + rules.value_or("(none)") + ", this keltar plays rules " +
           std::to_string(kRulesVersion) + " (keltar " + recording.Header("version").value_or("?") +
           " made it)";
  }
  // A value that RecordedSettings does not take, such as "12", comes back as the default tempo and
  // so no longer equals the recorded text.
  if (recording.Header("tempo") != std::to_string(RecordedSettings(recording).start_tempo)) {
    return "recorded at starting tempo " + recording.Header("tempo").value_or("(none)") +
           ", which is not a tempo from 1 to 9";
  }
  // Each data file as recorded against the one here; a file the recording
  // holds itself is checked against its own copy.
  for (const auto& [name, value] : now) {
    if (name != "file") continue;
    const std::string file = value.substr(0, value.find(' '));
    std::optional<std::string> recorded;
    for (const auto& [n, v] : recording.header) {
      // There is no break, so the last line naming the file counts if there are several.
      if (n == "file" && v.substr(0, v.find(' ')) == file) recorded = v;
    }
    if (!recorded) return "the recording does not name " + file;
    std::string here = value;
    if (const auto held = ContentLine(recording, file)) {
      const auto bytes = Uncontent(*held);
      if (!bytes) return "the recording's copy of " + file + " is damaged";
      // The copy is held against the sum in the recording's own "file" line and not against the
      // file here, so highscores saved since do not stop a replay.
      const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes->data()),
                              uInt(bytes->size()));
      char text[48];
      std::snprintf(text, sizeof text, " %zu %08lx", bytes->size(),
                    static_cast<unsigned long>(crc));
      here = file + text;
      if (*recorded != here) return "the recording's copy of " + file + " is damaged";
      continue;
    }
    if (*recorded != here) {
      return file + " differs: recorded " + recorded->substr(file.size() + 1) + ", here " +
             here.substr(file.size() + 1) + " (size and CRC-32)";
    }
  }
  return "";
}

int RunRecordingKeltar(Platform& platform, const Font& font, const DataDirs& dir, std::FILE* out,
                       const std::function<void(Machine&)>& started, const RunSettings& settings) {
  // The header is made before the run starts, because the run may save to the data files it
  // describes. The same settings go to the header and to RunKeltar, so the two cannot disagree.
  RecordingPlatform recording(platform, out, MakeRecordingHeader(dir, settings));
  const int status = RunKeltar(recording, font, dir, started, TheGames(), settings);
  recording.Ended(status);
  return status;
}

int RecordKeltar(Platform& platform, const Font& font, const DataDirs& dir,
                 const std::string& file, const RunSettings& settings) {
  // Passes a function that opens the file instead of an open file, which lets the opening wait.
  // `file` is captured by reference and outlives the platform object.
  RecordingPlatform recording(
      platform, [&file] { return std::fopen(file.c_str(), "w"); }, file,
      MakeRecordingHeader(dir, settings));
  const int status = RunKeltar(recording, font, dir, {}, TheGames(), settings);
  recording.Ended(status);
  // Asked after Ended, so that trouble at the very end of the recording can count as well. It
  // overrides the game's own exit status.
  return recording.failed() ? 1 : status;
}

ReplayOutcome ReplayKeltar(Platform& platform, const Font& font, const std::filesystem::path& dir,
                           const Recording& recording) {
  ReplayOutcome o;
  ReplayPlatform replay(platform, recording);
  // Filled in by the `started` callback below. It points into RunKeltar's own machine, so it may
  // be used only inside the callbacks, and they do nothing while it is still null.
  Machine* machine = nullptr;
  replay.OnKey([&](long long poll, Keystroke) {
    if (machine) {
      o.screens.push_back({poll, ScreenCrc(machine->display.pixels(), machine->display.palette())});
    }
  });
  // Shared by reference: NotingGames writes it when a game is entered, and the leave callback
  // reads it. It stays -1 if no game was entered.
  int last_game = -1;
  // The machine is gone once RunKeltar returns: what the run ended with is
  // taken as it ends.
  replay.OnLeave([&] {
    if (!machine) return;
    const GameVariables& v = machine->vars;
    o.mode = ModeName(last_game, v.PlayMode, machine->RunState<dia::DiaLastMode>().mode);
    o.round = v.RoundNumber;
    o.points = v.Score;
    o.lives = v.Lives;
    o.last_screen = ScreenCrc(machine->display.pixels(), machine->display.palette());
  });
  try {
    o.status = RunKeltar(
        replay, font, dir, [&](Machine& m) { machine = &m; }, NotingGames(&last_game),
        RecordedSettings(recording));
  } catch (const ReplayEnd& end) {
    o.stopped_by_player = end.stopped_by_player;
    o.ran_to_end = !end.stopped_by_player;
  }
  o.game = last_game >= 0 ? kGameNames[std::size_t(last_game)] : "";
  o.divergence = replay.divergence();
  // The statuses are compared only if the program ended by itself and the recording holds one. A
  // divergence found earlier is kept, since a different ending may just follow from it.
  if (!o.stopped_by_player && !o.ran_to_end && replay.recorded_status() &&
      *replay.recorded_status() != o.status && o.divergence.empty()) {
    o.divergence = "ended with status " + std::to_string(o.status) + ", recorded " +
                   std::to_string(*replay.recorded_status());
  }
  o.polls = replay.polls();
  o.seconds = replay.Now();
  return o;
}

std::string OutcomeLine(const ReplayOutcome& o) {
  char line[256];
  // Empty names are written as "none" so that each label is followed by a word and the line can be
  // split at spaces.
  std::snprintf(line, sizeof line,
                "game %s mode %s round %d points %d lives %d screen %08" PRIx32
                " polls %lld end %s status %d",
                o.game.empty() ? "none" : o.game.c_str(), o.mode.empty() ? "none" : o.mode.c_str(),
                o.round, o.points, o.lives, o.last_screen, o.polls,
                o.stopped_by_player ? "esc"
                : o.ran_to_end      ? "recording"
                                    : "program",
                o.status);
  return line;
}

}  // namespace keltar
