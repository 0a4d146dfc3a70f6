/*
 * Builds the games' data as files in memory, writes them to a directory, and draws the same
 * pictures and rounds as PNG images for checking by eye. WriteDataFiles saves what BuildDataFiles
 * returns, while WriteReviewPictures calls the same generators again and does not read the saved
 * files. The board and screen helpers crop tiles from the pieces picture at fixed places, so they
 * depend on its layout; the contact sheets use plain coloured squares instead. Canvas pixels are
 * palette indexes until WritePng pairs them with the standard palette.
 */
#include "tools/datagen/data_set.h"

#include <cstdio>
#include <fstream>

#include "display/display.h"
#include "tools/datagen/ball_levels.h"
#include "tools/datagen/cobra_levels.h"
#include "tools/datagen/cobra_rules.h"
#include "tools/datagen/highscores.h"
#include "tools/datagen/letters.h"
#include "tools/datagen/pcx_writer.h"
#include "tools/datagen/pictures.h"
#include "platform/png_writer.h"

namespace keltar::datagen {

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

// Nothing separates the records, so a reader finds a round by its position alone, and every record
// of a game must have the same length. With 225 bytes each, Cobra round 3 starts at byte 450.
std::string Joined(const std::vector<std::string>& records) {
  std::string all;
  for (const std::string& r : records) all += r;
  return all;
}

bool WritePng(const std::filesystem::path& path, const Canvas& c, int zoom, std::string* error) {
  std::vector<std::uint8_t> pixels(std::size_t(c.width()) * zoom * c.height() * zoom);
  for (int y = 0; y < c.height() * zoom; ++y) {
    for (int x = 0; x < c.width() * zoom; ++x) {
      // Integer division repeats each canvas pixel in a zoom by zoom square: at zoom 3, output
      // pixel (7, 4) comes from canvas pixel (2, 1).
      pixels[std::size_t(y) * c.width() * zoom + x] = std::uint8_t(c.Get(x / zoom, y / zoom));
    }
  }
  return WriteIndexedPng(path.string(), pixels.data(), c.width() * zoom, c.height() * zoom,
                         Display::Standard(), error);
}

// Small text for the review sheets, in the letters of the sheet.
void Label(Canvas& c, const std::string& text, int x, int y, int colour) {
  for (char ch : text) {
    const std::vector<bool> mask = GlyphMask(ch);
    for (int j = 0; j < kGlyphHeight; ++j) {
      for (int i = 0; i < kGlyphWidth; ++i) {
        // Only the set points of the mask are drawn, so the background stays visible between the
        // strokes.
        if (mask[j * kGlyphWidth + i]) c.Set(x + i, y + j, colour);
      }
    }
    x += kGlyphWidth + 2;
  }
}

// A board as the game draws it, from the pieces of the first picture.
void DrawBoardFrame(Canvas& board, const Canvas& pic, int w, int h) {
  // Picture places of the frame pieces (the store copy puts them at y 674/682).
  const int right = 8 * w, bottom = 8 * h;
  // Sizes w and h count steps of 8 pixels up to the far corners, which are 16 pixels square. With
  // w = 62 the right corners start at 496 and end at 512, the width of the board.
  board.Paste(pic.Crop(360, 32, 16, 16), 0, 0);
  board.Paste(pic.Crop(384, 32, 16, 16), right, 0);
  board.Paste(pic.Crop(320, 32, 16, 16), 0, bottom);
  board.Paste(pic.Crop(344, 32, 16, 16), right, bottom);
  // The edges start after the 16-pixel corner, and the last 8-pixel piece ends exactly where the
  // far corner begins.
  for (int y = 16; y <= bottom - 8; y += 8) {
    board.Paste(pic.Crop(320, 24, 16, 8), 0, y);
    board.Paste(pic.Crop(344, 24, 16, 8), right, y);
  }
  for (int x = 16; x <= right - 8; x += 8) {
    board.Paste(pic.Crop(376, 32, 8, 16), x, 0);
    board.Paste(pic.Crop(336, 32, 8, 16), x, bottom);
  }
}

Canvas BallBoardPicture(const Canvas& pic, const std::string& record) {
  Canvas board(512, 464);
  DrawBoardFrame(board, pic, 62, 56);
  for (int r = 0; r < kBallRows; ++r) {
    for (int c = 0; c < kBallColumns; ++c) {
      // Ball cells start at byte 0 of the record, without the 15 leading bytes of a Cobra record.
      // The index is not checked, so the record must cover the whole board.
      const bool block = record[std::size_t(r * kBallColumns + c)] == '1';
      board.Paste(pic.Crop(296, block ? 120 : 8, 24, 24), 16 + 24 * c, 16 + 24 * r);
    }
  }
  return board;
}

Canvas CobraBoardPicture(const Canvas& pic, const std::string& record) {
  Canvas board(512, 480);
  DrawBoardFrame(board, pic, 62, 58);
  const CobraRound round = CobraRound::FromRecord(record);
  for (int r = 0; r < kCobraRows; ++r) {
    for (int c = 0; c < kCobraColumns; ++c) {
      const char ch = round.At(c, r);
      int px = 104;  // empty
      // The obstacle variant depends only on the cell, so a round looks the same each time it is
      // drawn. In every row one column in five gets the piece at x 40: column 0 of row 3 gives 9 %
      // 5 = 4, column 1 gives 16 % 5 = 1 and the piece at 8.
      if (ch == '1') px = (c * 7 + r * 3) % 5 == 4 ? 40 : 8;
      if (ch == 'M') px = 136;
      board.Paste(pic.Crop(px, 144, 32, 32), 16 + 32 * c, 16 + 32 * r);
    }
  }
  // The snake at its start: head at column 10, tail end at column 2.
  board.Paste(pic.Crop(96 + 8, 632 - 456, 32, 32), 16 + 32 * 10, 16);
  // The snake goes on after the cells, since the loop above also draws tiles in row 0 where it
  // lies.
  for (int c = 3; c <= 9; ++c) board.Paste(pic.Crop(192 + 8, 696 - 456, 32, 32), 16 + 32 * c, 16);
  board.Paste(pic.Crop(256 + 8, 664 - 456, 32, 32), 16 + 32 * 2, 16);
  return board;
}

// A side panel as the games draw it, for looking at the letters and frame
// tiles in place: frames copied in whole byte columns, texts in the letters
// of the sheet.
void Frame(Canvas& s, const Canvas& pic, int x, int y, int w, int h) {
  // Rounds down to a multiple of 8, so a panel asked for at 516 starts at 512. With w = 15 its
  // right tiles start at 632 and end at 640, the screen's edge.
  x &= ~7;
  auto tile = [&](int tx, int ty, int px, int py) {
    s.Paste(pic.Crop(400 + tx, 24 + ty, 8, 8), px & ~7, py);
  };
  // The arguments tx and ty pick from a 3 by 3 set of tiles at steps of 8. The corners come first,
  // then the edges; the middle tile is not drawn, so the inside keeps its background.
  tile(0, 0, x, y), tile(16, 0, x + 8 * w, y), tile(0, 16, x, y + 8 * h),
      tile(16, 16, x + 8 * w, y + 8 * h);
  for (int r = y + 8; r <= y + 8 * h - 8; r += 8) tile(0, 8, x, r), tile(16, 8, x + 8 * w, r);
  for (int c = x + 8; c <= x + 8 * w - 8; c += 8) tile(8, 0, c, y), tile(8, 16, c, y + 8 * h);
}

void Labels(Canvas& s, const Canvas& pic, const std::string& text, int x, int y) {
  // The position in this table is the position on the sheet: 'B' is row 1, column 0, so its
  // picture is at (360, 96). A '?' marks a place that is never drawn. Characters not in the table
  // leave a gap 16 pixels wide, while a space has a tile of its own and is pasted.
  static constexpr const char* kSheet[3] = {"ADGJMPSVY1470l? ", "BEHKNQTWZ258-r??",
                                            "CFILORUX.369,ou?"};
  for (char ch : text) {
    for (int r = 0; r < 3; ++r) {
      for (int k = 0; k < 16; ++k) {
        if (kSheet[r][k] == ch && ch != '?')
          s.Paste(pic.Crop(360 + 16 * k, 80 + 16 * r, 16, 16), x & ~7, y);
      }
    }
    x += 16;
  }
}

Canvas BallScreen(const Canvas& pic, const std::string& record) {
  Canvas s(640, 480);
  s.Paste(BallBoardPicture(pic, record), 0, 0);
  // A few balls at rest and a snake on its way in, from the picture's pieces.
  auto cell = [&](int px, int py, int c, int r) {
    s.Paste(pic.Crop(px, py, 24, 24), 16 + 24 * (c - 1), 16 + 24 * (r - 1));
  };
  // Each entry is column, row and colour, with columns and rows counted from 1 as the cell helper
  // expects.
  const int rest[][3] = {{1, 18, 1},  {2, 18, 3}, {3, 18, 2}, {4, 18, 2}, {5, 18, 5}, {9, 18, 6},
                         {10, 18, 4}, {1, 17, 4}, {2, 17, 1}, {4, 17, 6}, {9, 17, 3}, {2, 16, 5}};
  // The colour picks the column of the sheet and the position one of four rows, so touching balls
  // show different pieces. Entry {5, 18, 5} uses x 104 and, as 23 % 4 is 3, y 120.
  for (const auto& b : rest) cell(8 + 24 * (b[2] - 1), 48 + 24 * ((b[0] + b[1]) % 4), b[0], b[1]);
  cell(152 + 24 * 2, 24, 6, 1);  // head of colour 3 moving right
  // The body runs back from the head to the left edge, its colours wrapping after 6: columns 5 to
  // 1 get 3, 4, 5, 6 and 1.
  for (int c = 5, k = 3; c >= 1; --c, k = k % 6 + 1)
    cell(8 + 24 * (k - 1), 48 + 24 * (c % 4), c, 1);
  s.FillRect(516, 0, 124, 455, 8);
  // A frame with h = 6 is 56 pixels high, tiles included, so seven of them stack without gaps and
  // end at 392, where the taller one begins.
  for (int y = 0; y <= 336; y += 56) Frame(s, pic, 516, y, 15, 6);
  Frame(s, pic, 516, 392, 15, 8);
  const struct {
    const char* text;
    int x, y;
  } labels[] = {{"BALL", 544, 10},   {"EASY", 544, 30}, {"POINTS", 528, 66},  {"1250", 528, 85},
                {"ROUND", 528, 122}, {"1 ", 528, 143},  {"SNAKES", 528, 178}, {"18", 528, 197},
                {"LIVES", 528, 234}, {"3 ", 528, 253},  {"BOMBS", 528, 290},  {"6 ", 528, 309},
                {"BALLS", 528, 346}, {"20 ", 528, 365}, {"-S-", 528, 402},    {"SOUND", 528, 421},
                {"OFF", 528, 440}};
  for (const auto& l : labels) Labels(s, pic, l.text, l.x, l.y);
  return s;
}

// All rounds side by side, one small plan each.
Canvas BallContactSheet(const std::vector<std::string>& rounds) {
  // The extra pixels leave room for the border and, above each plan, the label. A tile is 92 by
  // 94, so round 12 (i = 11) has its plan at (98, 112). Ten rows of ten hold at most 100 rounds.
  constexpr int kCell = 4, kTileW = 20 * kCell + 12, kTileH = 18 * kCell + 22;
  Canvas sheet(10 * kTileW, 10 * kTileH, 0);
  for (int i = 0; i < int(rounds.size()); ++i) {
    const int ox = (i % 10) * kTileW + 6, oy = (i / 10) * kTileH + 18;
    Label(sheet, std::to_string(i + 1), ox, oy - 16, 15);
    // Reaches two pixels beyond the plan on each side; the cells painted next leave just that rim
    // as a border.
    sheet.FillRect(ox - 2, oy - 2, 20 * kCell + 4, 18 * kCell + 4, 8);
    for (int r = 0; r < 18; ++r) {
      for (int c = 0; c < 20; ++c) {
        const bool block = rounds[i][std::size_t(r * 20 + c)] == '1';
        sheet.FillRect(ox + c * kCell, oy + r * kCell, kCell, kCell, block ? 7 : (r < 2 ? 1 : 0));
      }
    }
  }
  return sheet;
}

Canvas CobraContactSheet(const std::vector<std::string>& rounds) {
  constexpr int kCell = 5, kTileW = 15 * kCell + 12, kTileH = 14 * kCell + 22;
  Canvas sheet(10 * kTileW, 10 * kTileH, 0);
  for (int i = 0; i < int(rounds.size()); ++i) {
    const int ox = (i % 10) * kTileW + 6, oy = (i / 10) * kTileH + 18;
    const CobraRound round = CobraRound::FromRecord(rounds[i]);
    // The second number counts the monsters in the record.
    Label(sheet, std::to_string(i + 1) + " " + std::to_string(round.Monsters()), ox, oy - 16, 15);
    sheet.FillRect(ox - 2, oy - 2, 15 * kCell + 4, 14 * kCell + 4, 8);
    for (int r = 0; r < 14; ++r) {
      for (int c = 0; c < 15; ++c) {
        const char ch = round.At(c, r);
        int colour = ch == '1' ? 7 : ch == 'M' ? 14 : 0;
        // Shows the starting snake over the record's cells, with the head in column 10. The second
        // 10 is a colour, not a column.
        if (r == 0 && c >= 2 && c <= 10) colour = c == 10 ? 10 : 2;
        sheet.FillRect(ox + c * kCell, oy + r * kCell, kCell, kCell, colour);
      }
    }
  }
  return sheet;
}

}  // namespace

std::vector<DataFile> BuildDataFiles() {
  const Palette& palette = Display::Standard();
  // One table serves all three score files, so they start out byte for byte the same.
  const std::string scores = FreshHighscoreTable();
  return {
      {"KEL1PIC1.PQ", EncodePicture(BuildPiecesPicture(), palette)},
      {"KEL1PIC2.PQ", EncodePicture(BuildTitlePicture(), palette)},
      {"KELTA1-B.PQ", Bytes(Joined(MakeBallRounds()))},
      {"KELTA1-C.PQ", Bytes(Joined(MakeCobraRounds()))},
      {"BALLSCR.PQ", Bytes(scores)},
      {"COBRASCR.PQ", Bytes(scores)},
      {"DIASCR.PQ", Bytes(scores)},
  };
}

bool WriteDataFiles(const std::filesystem::path& dir, std::string* error) {
  std::error_code ec;
  // The directory has to exist already and is not created. With ec, a failed query also counts as
  // no directory instead of throwing.
  if (!std::filesystem::is_directory(dir, ec)) {
    if (error) *error = "no directory " + dir.string();
    return false;
  }
  for (const DataFile& f : BuildDataFiles()) {
    const std::filesystem::path path = dir / f.name;
    // Binary mode keeps the bytes unchanged on Windows, where text mode would expand line feeds.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(f.bytes.data()), std::streamsize(f.bytes.size()));
    // Closing before the test flushes the buffer, so one check covers opening, writing and
    // closing. Files written before a failure stay in place.
    out.close();
    if (!out) {
      if (error) *error = "cannot write " + path.string();
      return false;
    }
  }
  return true;
}

bool WriteReviewPictures(const std::filesystem::path& dir, std::string* error) {
  const Canvas pieces = BuildPiecesPicture();
  const Canvas title = BuildTitlePicture();
  // The chain stops at the first picture that fails, so error keeps the message of that one.
  if (!WritePng(dir / "picture1.png", pieces, 1, error) ||
      !WritePng(dir / "picture1-zoom.png", pieces, 3, error) ||
      !WritePng(dir / "picture2.png", title, 1, error)) {
    return false;
  }
  const std::vector<std::string> ball = MakeBallRounds();
  const std::vector<std::string> cobra = MakeCobraRounds();
  if (!WritePng(dir / "ball-screen.png", BallScreen(pieces, ball[0]), 1, error) ||
      !WritePng(dir / "ball-rounds.png", BallContactSheet(ball), 1, error) ||
      !WritePng(dir / "cobra-rounds.png", CobraContactSheet(cobra), 1, error)) {
    return false;
  }
  // Both folders are needed before the loop saves into them; ones that already exist are accepted.
  std::filesystem::create_directories(dir / "ball");
  std::filesystem::create_directories(dir / "cobra");
  // One counter serves both games, so cobra must hold at least as many rounds as ball.
  for (int n = 1; n <= int(ball.size()); ++n) {
    char name[32];
    // Two digits keep the names in round order when sorted, as in round-07.png before
    // round-10.png.
    std::snprintf(name, sizeof name, "round-%02d.png", n);
    if (!WritePng(dir / "ball" / name, BallBoardPicture(pieces, ball[n - 1]), 1, error))
      return false;
    if (!WritePng(dir / "cobra" / name, CobraBoardPicture(pieces, cobra[n - 1]), 1, error))
      return false;
  }
  return true;
}

}  // namespace keltar::datagen
