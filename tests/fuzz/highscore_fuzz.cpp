// The highscore table on any file: shown from a submenu, a file of ten whole
// records stays as it is, byte for byte, and a shorter one is completed with
// fresh places behind the whole records it holds. Then a score is entered
// after a game: it goes in at the first place it beats, the places below
// move down one, and nothing else changes.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "machine/machine.h"
#include "platform/headless_platform.h"
#include "services/highscore_file.h"
#include "services/highscores.h"

namespace {

using namespace keltar;

constexpr std::size_t kRecord = 27, kPlaces = 10, kTable = kRecord * kPlaces;
// A place of a new table: the tag, KANDRIX, 0 points in round 0.
const std::string kFresh = std::string("KELTRI\x1A") + "KANDRIX   " + "0      " + "0  ";

std::string_view Place(std::string_view file, std::size_t place) {
  return file.substr((place - 1) * kRecord, kRecord);
}

std::string Padded(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// Runs the highscore screen as a game does, with keys that answer each wait
// in turn (the first comes after the screen has flushed the keyboard).
void Show(const std::filesystem::path& dir, int from_menu, int enter_new, std::int32_t score,
          int round) {
  HeadlessPlatform p;
  p.SetTimeLimit(600);
  for (double t : {1.0, 30.0, 60.0}) p.PressAt(t, Keystroke::Ordinary(key::kEsc));
  Font font;
  auto m = std::make_unique<Machine>(p, font, dir);
  m->vars.Score = score;
  int again = 0;
  ShowHighscores(*m, from_menu, round, 1, 1, enter_new, again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const auto dir = keltar::fuzz::ScratchDir();
  const auto path = dir / "BALLSCR.PQ";
  keltar::fuzz::WriteBytes(path, input);

  // Shown from the submenu: read, and completed when short.
  Show(dir, 1, 0, 0, 0);
  const std::string table = keltar::fuzz::ReadBytes(path);
  if (input.size() >= kTable) {
    FUZZ_CHECK(table == input);
  } else {
    FUZZ_CHECK(table.size() == kTable);
    for (std::size_t place = 1; place <= kPlaces; ++place) {
      const bool whole = input.size() >= place * kRecord;
      FUZZ_CHECK(Place(table, place) == (whole ? Place(input, place) : std::string_view(kFresh)));
    }
  }

  // A score near one of the stored ones (equal, one above or one below).
  const std::int64_t near = StoredScore(Place(table, 1 + size % kPlaces));
  const auto score = std::int32_t(std::clamp<std::int64_t>(
      near + std::int64_t(size % 3) - 1, std::numeric_limits<std::int32_t>::min(),
      std::numeric_limits<std::int32_t>::max()));
  const int round = int(size % 120);
  Show(dir, 0, 1, score, round);
  const std::string after = keltar::fuzz::ReadBytes(path);
  FUZZ_CHECK(after.size() == table.size());
  FUZZ_CHECK(after.substr(kTable) == table.substr(kTable));

  std::size_t place = 1;
  while (place <= kPlaces && StoredScore(Place(table, place)) >= score) ++place;
  for (std::size_t i = 1; i < std::min(place, kPlaces + 1); ++i)
    FUZZ_CHECK(Place(after, i) == Place(table, i));
  if (place > kPlaces) {
    FUZZ_CHECK(after == table);
    return 0;
  }
  const std::string_view entry = Place(after, place);
  FUZZ_CHECK(entry.substr(0, 7) == Place(table, place).substr(0, 7));  // the tag stays
  FUZZ_CHECK(entry.substr(7, 10) == Padded("UNKNOWN", 10));            // Esc at the name
  if (score >= 0) FUZZ_CHECK(entry.substr(17, 7) == Padded(std::to_string(score).substr(0, 7), 7));
  FUZZ_CHECK(entry.substr(24, 3) == Padded(std::to_string(round).substr(0, 2), 3));
  for (std::size_t i = place + 1; i <= kPlaces; ++i)
    FUZZ_CHECK(Place(after, i) == Place(table, i - 1));
  return 0;
}
