/*
 * Builds one fixed 27-byte record (6 + 1 + 10 + 7 + 3) and repeats it without separators.
 */
#include "tools/datagen/highscores.h"

namespace keltar::datagen {

namespace {
// s must not be longer than width, since the subtraction is unsigned.
std::string Padded(const std::string& s, std::size_t width) {
  return s + std::string(width - s.size(), ' ');
}
}  // namespace

std::string FreshHighscoreTable() {
  const std::string record =
      std::string("KELTRI") + char(26) + Padded("KANDRIX", 10) + Padded("0", 7) + Padded("0", 3);
  std::string table;
  for (int i = 0; i < kHighscoreRecords; ++i) table += record;
  return table;
}

}  // namespace keltar::datagen
