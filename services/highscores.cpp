#include "services/highscores.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "machine/menu_widgets.h"
#include "platform/number_rules.h"
#include "services/dialog_box.h"
#include "services/highscore_file.h"
#include "services/name_entry.h"

namespace keltar {

namespace {
struct Anchors {
  int x0, y0;
  int c0;  // the text column of x0
};
constexpr Anchors kAfterGame{160, 140, 20};
constexpr Anchors kFromMenu{256, 171, 32};

// The table's area x0..x0 + 319, y0..y0 + 239 is kept here while it shows.
constexpr int kSaveX = 320, kSaveY = 500;
constexpr int kSaveBytes = 40, kSaveLines = 240;

constexpr int kFirstTableFile = 4;  // data file 4 + game
constexpr std::string_view kTitles[] = {"HIGHSCORE KELTAR-BALL", "HIGHSCORE KELTAR-COBRA",
                                        "HIGHSCORE KELTAR-DIA"};

int PlaceRow(const Anchors& a, int place) {
  return a.y0 + 50 + 16 * place;
}

// Replaces each record that is missing or cut short by a fresh one; true
// when there was one.
bool Complete(std::span<RecordFile::Record> records) {
  bool completed = false;
  for (RecordFile::Record& rec : records) {
    if (rec.Complete()) continue;
    rec.bytes = FreshHighscoreRecord();
    rec.present = int(rec.bytes.size());
    completed = true;
  }
  return completed;
}

HighscoreTable TableOf(std::span<const RecordFile::Record> records) {
  HighscoreTable table;
  for (int i = 0; i < kHighscorePlaces; ++i) table[std::size_t(i)] = records[std::size_t(i)].bytes;
  return table;
}

// Reads the ten places; a short file is completed on disk with fresh
// records and keeps what it holds.
HighscoreTable ReadTable(RecordFile& file) {
  std::vector<RecordFile::Record> records;
  for (int place = 1; place <= kHighscorePlaces; ++place) records.push_back(file.Read(place));
  if (!Complete(records)) return TableOf(records);
  HighscoreTable table;
  file.Update(1, kHighscorePlaces, ' ', [&](std::span<RecordFile::Record> now) {
    const bool completed = Complete(now);
    table = TableOf(now);
    return completed;
  });
  return table;
}

// Enters the score into the table as the file holds it now (another keltar
// may have saved one meanwhile), in one save. Returns the table as saved
// with the new place's fields blank, and the place (0 when the score no
// longer enters).
std::pair<HighscoreTable, int> SaveEntry(RecordFile& file, std::int32_t score, int round,
                                         const std::string& name) {
  HighscoreTable shown;
  int place = 0;
  file.Update(1, kHighscorePlaces, ' ', [&](std::span<RecordFile::Record> now) {
    bool changed = Complete(now);
    shown = TableOf(now);
    place = FindPlace(shown, score);
    if (place > 0) {
      // Places from the new one on move down a step; the old tenth is lost.
      shown = MakeRoom(shown, place);
      HighscoreTable saved = shown;
      std::string& rec = saved[std::size_t(place - 1)];
      rec = WithFields(rec, name, ScoreDigits(score), RoundDigits(round));
      for (int i = 0; i < kHighscorePlaces; ++i) now[std::size_t(i)].bytes = saved[std::size_t(i)];
      changed = true;
    }
    return changed;
  });
  return {shown, place};
}

void DrawPanel(Display& d, const Anchors& a, int game) {
  for (int y = a.y0 + 10; y <= a.y0 + 230; y += 2) d.DrawLine(a.x0, y, a.x0 + 318, y, 7);
  DrawFrame(d, a.x0, a.y0 + 8, 39, 28);
  DrawFrame(d, a.x0 + 16, a.y0, 26, 3);
  d.FillBox(a.x0 + 24, a.y0 + 8, a.x0 + 223, a.y0 + 23, 8);
  DrawShadowedText(d, a.y0 + 8, a.c0 + 6, kTitles[game - 1], 15);
  DrawShadowedText(d, a.y0 + 40, a.c0 + 22, "POINTS    ROUND ", 15);
}

void DrawPlaces(Display& d, const Anchors& a, const HighscoreTable& table) {
  for (int place = 1; place <= kHighscorePlaces; ++place) {
    const std::string& rec = table[std::size_t(place - 1)];
    const int row = PlaceRow(a, place);
    DrawShadowedText(d, row, a.c0 + 3, NumberText(place) + ".", 15);
    DrawShadowedText(d, row, a.c0 + 10, NameField(rec), 15);
    DrawShadowedText(d, row, a.c0 + 22, PointsField(rec), 15);
    DrawShadowedText(d, row, a.c0 + 32, RoundField(rec), 15);
  }
}

void WaitForKey(Machine& m, bool drift) {
  while (true) {
    const bool key = m.PollKey().count != 0;
    if (drift) IdleTwinkle(m);
    if (key) return;
  }
}

// The TRAINER question: 1 when the game goes on, 0 when it ends.
int AskTrainerContinue(Machine& m) {
  ShowDialog(m, dialog::kTrainer, dialog::kOpen);
  int answer = -1;
  while (answer < 0) {
    const int key = m.PollKey().code;
    if (key == 'y' || key == 'Y') answer = 1;
    if (key == 'n' || key == 'N') answer = 0;
  }
  ShowDialog(m, 0, dialog::kClose);
  return answer;
}
}  // namespace

void ShowHighscores(Machine& m, int from_menu, int round, int game, int play_mode, int enter_new,
                    int& again) {
  if (game < 1 || game > 3) return;
  Display& d = m.display;
  m.FlushKeys();
  const Anchors& a = from_menu == 1 ? kFromMenu : kAfterGame;
  m.files.OpenDataFile(kFirstTableFile + game, d);
  RecordFile& file = m.files.Channel(2);
  HighscoreTable table = ReadTable(file);

  const std::int32_t score = m.vars.Score;
  int place = enter_new == 1 ? FindPlace(table, score) : 0;
  if (place > 0) {
    // Asked to end in the name entry: the score is saved all the same.
    std::optional<ProgramExit> ending;
    try {
      m.vars.PlayerName = EnterName(m);
    } catch (const NameEntryEnded& ended) {
      m.vars.PlayerName = ended.name;
      ending = ended.exit;
    }
    std::tie(table, place) = SaveEntry(file, score, round, m.vars.PlayerName);
    if (ending) throw *ending;
  }

  d.CopyBlock(a.x0, a.y0, kSaveX, kSaveY, kSaveBytes, kSaveLines);
  DrawPanel(d, a, game);
  DrawPlaces(d, a, table);
  if (place > 0) {
    const int row = PlaceRow(a, place);
    DrawShadowedText(d, row, a.c0 + 10, m.vars.PlayerName, 1);
    DrawShadowedText(d, row, a.c0 + 21, NumberText(score), 1);
    DrawShadowedText(d, row, a.c0 + 31, NumberText(round), 1);
  }

  WaitForKey(m, from_menu == 1);
  d.CopyBlock(kSaveX, kSaveY, a.x0, a.y0, kSaveBytes, kSaveLines);

  if (play_mode == 3) {
    again = AskTrainerContinue(m);
  } else if (from_menu != 1) {
    m.Delay(100);
  }
}

}  // namespace keltar
