// The data files a session leaves behind, checked the way the games write
// them.
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "session.h"

namespace keltar::soak {

namespace {

// A file that cannot be opened reads as an empty string.
std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A field of digits, left-aligned and padded with blanks.
bool DigitsField(std::string_view f) {
  std::size_t n = 0;
  while (n < f.size() && f[n] >= '0' && f[n] <= '9') ++n;
  // At least one digit is needed, and only blanks may follow: "120    " passes, while "1 2", " 12"
  // and a blank field fail.
  return n > 0 && f.find_first_not_of(' ', n) == std::string_view::npos;
}

// A name: upper-case letters and blanks, left-aligned.
bool NameField(std::string_view f) {
  // Reading f[0] needs a field that is not empty; the caller passes ten characters.
  if (f[0] == ' ') return false;
  for (char c : f)
    if (c != ' ' && (c < 'A' || c > 'Z')) return false;
  return true;
}

std::string CheckHighscores(const std::string& name, const std::string& bytes) {
  // Ten places of 27 bytes each: 7 for the tag, 10 for the name, 7 for the points and 3 for the
  // round.
  if (bytes.size() != 270) return name + ": " + std::to_string(bytes.size()) + " bytes";
  long previous = -1;
  for (std::size_t place = 0; place < 10; ++place) {
    const std::string_view r = std::string_view(bytes).substr(place * 27, 27);
    const std::string where = name + " place " + std::to_string(place + 1) + ": ";
    if (r.substr(0, 7) != std::string_view("KELTRI\x1A", 7)) return where + "no tag";
    if (!NameField(r.substr(7, 10))) return where + "name \"" + std::string(r.substr(7, 10)) + "\"";
    if (!DigitsField(r.substr(17, 7)))
      return where + "points \"" + std::string(r.substr(17, 7)) + "\"";
    if (!DigitsField(r.substr(24, 3)))
      return where + "round \"" + std::string(r.substr(24, 3)) + "\"";
    // The field has passed DigitsField, so stol finds a number and stops at the padding; seven
    // digits fit a long.
    const long points = std::stol(std::string(r.substr(17, 7)));
    // Equal points are allowed. The -1 marks the first place, which has none above it.
    if (previous >= 0 && points > previous) return where + "more points than the place above";
    previous = points;
  }
  return {};
}

// cells: the first byte of a record that holds cells, allowed: the bytes a
// cell may hold.
std::string CheckLevels(const std::string& name, const std::string& bytes,
                        const std::string& committed, std::size_t record, std::size_t cells,
                        std::string_view allowed) {
  // Equal sizes are what allow the loop to index both strings with the same offset.
  if (bytes.size() != committed.size())
    return name + ": " + std::to_string(bytes.size()) + " bytes instead of " +
           std::to_string(committed.size());
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    // The offset within the record. With records of 225 bytes, offset 460 gives k = 10, reported
    // as round 3, byte 11.
    const std::size_t k = at % record;
    if (k < cells) {
      // Bytes ahead of the cells must stay as committed; the cells may change, but only to allowed
      // values.
      if (bytes[at] != committed[at])
        return name + ": round " + std::to_string(at / record + 1) + " byte " +
               std::to_string(k + 1) + " changed";
    } else if (allowed.find(bytes[at]) == std::string_view::npos) {
      return name + ": round " + std::to_string(at / record + 1) + " cell byte " +
             std::to_string(int(static_cast<unsigned char>(bytes[at])));
    }
  }
  return {};
}

}  // namespace

std::string CheckDataFiles(const std::filesystem::path& dir,
                           const std::filesystem::path& data_dir) {
  const std::set<std::string> expected = {"KEL1PIC1.PQ", "KEL1PIC2.PQ", "KELTA1-B.PQ",
                                          "KELTA1-C.PQ", "BALLSCR.PQ",  "COBRASCR.PQ",
                                          "DIASCR.PQ"};
  std::set<std::string> present;
  for (const auto& f : std::filesystem::directory_iterator(dir)) {
    const std::string name = f.path().filename().string();
    if (!expected.count(name)) return "a file left behind: " + name;
    if (!f.is_regular_file()) return name + " is no regular file";
    present.insert(name);
  }
  // Unexpected names have already returned above, so a difference here can only be a missing file.
  if (present != expected) return "a data file is missing";
  for (const char* picture : {"KEL1PIC1.PQ", "KEL1PIC2.PQ"})
    if (Slurp(dir / picture) != Slurp(data_dir / picture)) return std::string(picture) + " changed";
  for (const char* table : {"BALLSCR.PQ", "COBRASCR.PQ", "DIASCR.PQ"})
    if (std::string bad = CheckHighscores(table, Slurp(dir / table)); !bad.empty()) return bad;
  // With cells at 0 no byte is held fixed: each of the 360 in a record must be '0' or '1'.
  if (std::string bad = CheckLevels("KELTA1-B.PQ", Slurp(dir / "KELTA1-B.PQ"),
                                    Slurp(data_dir / "KELTA1-B.PQ"), 360, 0, "01");
      !bad.empty())
    return bad;
  // Here the first 15 bytes of each record must match the committed file, and the other 210 may
  // hold '0', '1' or 'M'.
  return CheckLevels("KELTA1-C.PQ", Slurp(dir / "KELTA1-C.PQ"), Slurp(data_dir / "KELTA1-C.PQ"),
                     225, 15, "01M");
}

}  // namespace keltar::soak
