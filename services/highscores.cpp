#include "services/highscores.h"

#include <string>
#include <string_view>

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

// Reads the ten places; a record that is missing or cut short is replaced by
// a fresh one on disk, so a short file is completed and keeps what it holds.
HighscoreTable ReadTable(RecordFile& file) {
  HighscoreTable table;
  bool completed = false;
  for (int place = 1; place <= kHighscorePlaces; ++place) {
    RecordFile::Record rec = file.Read(place);
    if (!rec.Complete()) {
      rec.bytes = FreshHighscoreRecord();
      completed = true;
    }
    table[std::size_t(place - 1)] = std::move(rec.bytes);
  }
  if (completed) file.WriteRecords(1, table);
  return table;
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
  const int place = enter_new == 1 ? FindPlace(table, score) : 0;
  if (place > 0) m.vars.PlayerName = EnterName(m);

  d.CopyBlock(a.x0, a.y0, kSaveX, kSaveY, kSaveBytes, kSaveLines);
  DrawPanel(d, a, game);
  if (place == 0) {
    DrawPlaces(d, a, table);
  } else {
    // Places from the new one on move down a step; the old tenth is lost.
    table = MakeRoom(table, place);
    DrawPlaces(d, a, table);
    const int row = PlaceRow(a, place);
    DrawShadowedText(d, row, a.c0 + 10, m.vars.PlayerName, 1);
    DrawShadowedText(d, row, a.c0 + 21, NumberText(score), 1);
    DrawShadowedText(d, row, a.c0 + 31, NumberText(round), 1);
    std::string& rec = table[std::size_t(place - 1)];
    rec = WithFields(rec, m.vars.PlayerName, ScoreDigits(score), RoundDigits(round));
    // The whole new table in one replacement of the file.
    file.WriteRecords(1, table);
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
