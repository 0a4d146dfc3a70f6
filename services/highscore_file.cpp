/*
 * Builds and reads highscore records of 27 characters: tag, name, points and round, each cut or
 * padded with blanks to its width. WithFields assembles them and takes over only the tag of the
 * record it is given. Scores stay text and are parsed anew for each comparison. For a new entry,
 * FindPlace gives a place counted from 1, or 0 for none, and MakeRoom opens a blank row at such a
 * place.
 */
#include "services/highscore_file.h"

#include <cmath>

#include "platform/number_rules.h"

namespace keltar {

namespace {
constexpr std::size_t kTagAt = 0, kTagLength = 7;
constexpr std::size_t kNameAt = 7, kNameLength = 10;
constexpr std::size_t kPointsAt = 17, kPointsLength = 7;
constexpr std::size_t kRoundAt = 24, kRoundLength = 3;

std::string Padded(std::string_view text, std::size_t length) {
  std::string s(text.substr(0, length));
  s.resize(length, ' ');
  return s;
}

// A short record yields a shortened or empty field; substr would throw if at lay past the end.
std::string_view Field(std::string_view record, std::size_t at, std::size_t length) {
  if (record.size() < at) return {};
  return record.substr(at, length);
}

// The numeric value of a text the way the game's number input reads it:
// blanks are skipped anywhere, an optional sign, digits and an optional
// fraction; the first other character ends the number.
double NumericValue(std::string_view text) {
  // scale stays 0 until the point, then holds the next digit's weight: "2.5" gives 2, then 2 + 5 *
  // 0.1.
  double value = 0, scale = 0;
  bool negative = false, any = false;
  for (char c : text) {
    if (c == ' ') continue;
    if (!any && (c == '-' || c == '+')) {
      negative = c == '-';
      any = true;
    } else if (c >= '0' && c <= '9') {
      any = true;
      if (scale == 0) {
        value = value * 10 + (c - '0');
      } else {
        value += (c - '0') * scale;
        scale /= 10;
      }
    } else if (c == '.' && scale == 0) {
      any = true;
      scale = 0.1;
    } else {
      break;
    }
  }
  return negative ? -value : value;
}
}  // namespace

std::string FreshHighscoreRecord() {
  return WithFields(std::string("KELTRI\x1A"), "KANDRIX", "0", "0");
}

std::string WithFields(std::string_view record, std::string_view name, std::string_view points,
                       std::string_view round) {
  std::string r = Padded(Field(record, kTagAt, kTagLength), kTagLength);
  r += Padded(name, kNameLength);
  r += Padded(points, kPointsLength);
  r += Padded(round, kRoundLength);
  return r;
}

std::string_view NameField(std::string_view record) {
  return Field(record, kNameAt, kNameLength);
}
std::string_view PointsField(std::string_view record) {
  return Field(record, kPointsAt, kPointsLength);
}
std::string_view RoundField(std::string_view record) {
  return Field(record, kRoundAt, kRoundLength);
}

std::int32_t StoredScore(std::string_view record) {
  return RoundHalfEven(NumericValue(PointsField(record)));
}

std::string ScoreDigits(std::int32_t score) {
  return Digits(score).substr(0, kPointsLength);
}

// Two characters at most, so the last of the round field's three stays blank.
std::string RoundDigits(int round) {
  return Digits(round).substr(0, 2);
}

int FindPlace(const HighscoreTable& table, std::int32_t score) {
  for (int i = 0; i < kHighscorePlaces; ++i) {
    // Strictly less, so an equal score ranks below the one already there: 300 against 500, 300,
    // 200 gets place 3.
    if (StoredScore(table[std::size_t(i)]) < score) return i + 1;
  }
  return 0;
}

HighscoreTable MakeRoom(const HighscoreTable& table, int place) {
  HighscoreTable t = table;
  // From the bottom up, so that each row is copied before it is overwritten; the last row drops
  // out. place must be at least 1.
  for (int i = kHighscorePlaces - 1; i >= place; --i) t[std::size_t(i)] = t[std::size_t(i - 1)];
  t[std::size_t(place - 1)] = WithFields(table[std::size_t(place - 1)], "", "", "");
  return t;
}

}  // namespace keltar
