#include "services/dialog_box.h"

#include <string>

#include "display/large_letters.h"
#include "machine/menu_widgets.h"

namespace keltar {

namespace {
// The composed box and the saved screen in the store.
constexpr int kBoxX = 320, kBoxTop = 700, kBoxBottom = 779;
constexpr int kSaveX = 320, kSaveY = 500;
// On the screen the box spans x 88..407; the saved area reaches down to y 199.
constexpr int kScreenX = 88;
constexpr int kBytes = 40;
constexpr int kBoxLines = 80;
constexpr double kStep = 0.2;

struct Place {
  int x, y;
};
// Each kind's lines and where they go in the composed box.
struct Kind {
  int kind;
  DialogLines Texts::*lines;
  Place places[3];
};

constexpr Kind kKinds[] = {
    {dialog::kBreak, &Texts::break_game, {{436, 710}, {368, 730}, {408, 750}}},
    {dialog::kTrainer, &Texts::trainer, {{420, 710}, {368, 730}, {408, 750}}},
    {dialog::kEditor, &Texts::editor, {{436, 710}, {380, 730}, {408, 750}}},
    {dialog::kFindRound, &Texts::find_round, {{380, 710}, {392, 738}, {0, 0}}},
    {dialog::kCongratulate, &Texts::congratulations, {{360, 710}, {368, 738}, {0, 0}}},
    {dialog::kDiskError, &Texts::disk_error, {{344, 710}, {336, 730}, {0, 0}}},
};

std::string_view Trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

// The block copies the animation is made of.
class BoxMover {
 public:
  explicit BoxMover(Display& d) : d_(d) {}
  // Box lines first..79 to the screen from row `row` on.
  void BoxFrom(int first, int row) {
    d_.CopyBlock(kBoxX, kBoxTop + first, kScreenX, row, kBytes, kBoxLines - first);
  }
  void Box(int row) { BoxFrom(0, row); }
  // The saved screen rows row..row + count - 1 back to the screen.
  void Restore(int row, int count = 1) {
    d_.CopyBlock(kSaveX, kSaveY + row, kScreenX, row, kBytes, count);
  }

 private:
  Display& d_;
};
}  // namespace

void ComposeDialog(Display& d, const Texts& texts, int kind, std::string_view file_name) {
  d.FillBox(kBoxX, kBoxTop + 2, kBoxX + 319, kBoxBottom, 8);
  DrawFrame(d, kBoxX, kBoxTop, 39, 9);
  for (const Kind& k : kKinds) {
    if (k.kind != kind) continue;
    const DialogLines& lines = texts.*k.lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (!lines[i].empty()) DrawLabel(d, lines[i], k.places[i].x, k.places[i].y);
    }
  }
  if (kind == dialog::kDiskError) {
    const std::string_view name = Trimmed(file_name);
    DrawLabel(d, name, 488 - 8 * int(name.size()), 750);
  }
}

void OpenDialog(Machine& m, int kind) {
  Display& d = m.display;
  BoxMover box(d);
  d.CopyBlock(kScreenX, 0, kSaveX, kSaveY, kBytes, 200);
  ComposeDialog(d, TextsFor(m.settings.language), kind, m.files.LastName());
  // Slide in: ever more of the box's lower part shows at the top edge.
  for (int i = 1; i <= kBoxLines; ++i) {
    box.BoxFrom(kBoxLines - i, 0);
    m.Delay(kStep);
  }
  // Drop past the resting place ...
  for (int row = 0; row <= 68; ++row) {
    box.Restore(row);
    box.Box(row + 1);
    m.Delay(kStep);
  }
  // ... bounce back up ...
  for (int row = 68; row >= 60; --row) {
    box.Box(row);
    box.Restore(row + 80, 2);
    m.Delay(kStep);
  }
  // ... and settle at rows 65..144.
  for (int row = 60; row <= 64; ++row) {
    box.Restore(row);
    box.Box(row + 1);
    m.Delay(kStep);
  }
}

void CloseDialog(Machine& m) {
  BoxMover box(m.display);
  box.Box(64);
  for (int row = 64; row <= 72; ++row) {
    box.Restore(row);
    box.Box(row + 1);
    m.Delay(kStep);
  }
  for (int row = 72; row >= 0; --row) {
    box.Box(row);
    box.Restore(row + 80);
    m.Delay(kStep);
  }
  // Slide out of the top edge.
  for (int lines = kBoxLines; lines >= 2; --lines) {
    box.BoxFrom(kBoxLines - lines, 0);
    box.Restore(lines);
    m.Delay(kStep);
  }
  box.Restore(0, 2);
}

void ShowDialog(Machine& m, int kind, int action) {
  if (action == dialog::kOpen) OpenDialog(m, kind);
  if (action == dialog::kClose) CloseDialog(m);
}

}  // namespace keltar
