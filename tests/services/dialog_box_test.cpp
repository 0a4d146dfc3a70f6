#include "services/dialog_box.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "services_fixture.h"

namespace keltar {
namespace {

using testing::Pixels;
using testing::Screen;
using testing::ServicesTest;
using testing::ShowsLetter;

// Where the box's last line (store row 779) is on the screen at each Delay:
// it slides in from the top edge, drops to row 148, bounces up to row 139
// and settles with its last line on row 144; closing drops it to row 152,
// lifts it and slides it out of the top edge.
std::vector<int> OpeningBottoms() {
  std::vector<int> v;
  for (int i = 1; i <= 80; ++i) v.push_back(i - 1);
  for (int d = 0; d <= 68; ++d) v.push_back(d + 80);
  for (int d = 68; d >= 60; --d) v.push_back(d + 79);
  for (int d = 60; d <= 64; ++d) v.push_back(d + 80);
  return v;
}
std::vector<int> ClosingBottoms() {
  std::vector<int> v;
  for (int d = 64; d <= 72; ++d) v.push_back(d + 80);
  for (int d = 72; d >= 0; --d) v.push_back(d + 79);
  for (int c = 80; c >= 2; --c) v.push_back(c - 1);
  return v;
}

class DialogTest : public ServicesTest {
 protected:
  // The area the box moves over, x 88..407, y 0..199, as it should look with
  // the box's last line on row `bottom` and the old screen everywhere else.
  std::vector<std::uint8_t> Expected(const std::vector<std::uint8_t>& before, int bottom) {
    std::vector<std::uint8_t> v;
    for (int y = 0; y < 200; ++y) {
      const int line = y - (bottom - 79);
      for (int x = 88; x <= 407; ++x) {
        v.push_back(line >= 0 && line < 80 ? std::uint8_t(d().ReadPixel(x - 88 + 320, 700 + line))
                                           : before[std::size_t(y * 320 + x - 88)]);
      }
    }
    return v;
  }

  // Runs the animation, comparing the area at every Delay with the model.
  void Follow(const std::vector<int>& bottoms, const std::vector<std::uint8_t>& before,
              const std::function<void()>& run) {
    std::size_t step = 0;
    int wrong = 0;
    platform_.on_wait = [&] {
      if (step < bottoms.size() &&
          Pixels(d(), 88, 0, 407, 199) != Expected(before, bottoms[step])) {
        ++wrong;
      }
      ++step;
    };
    run();
    platform_.on_wait = nullptr;
    EXPECT_EQ(step, bottoms.size());
    EXPECT_EQ(wrong, 0);
  }
};

TEST_F(DialogTest, OpensAndClosesStepByStepInVirtualTime) {
  const auto screen = Screen(d());
  const auto area = Pixels(d(), 88, 0, 407, 199);

  Follow(OpeningBottoms(), area, [&] { s().ShowDialog(dialog::kBreak, dialog::kOpen); });
  // 163 steps of Delay 0.2, 1/1500 s each at the default tempo.
  EXPECT_NEAR(platform_.Now(), 163.0 / 1500, 1e-9);
  EXPECT_EQ(Pixels(d(), 88, 65, 407, 144), Pixels(d(), 320, 700, 639, 779));

  const double closing_starts = platform_.Now();
  Follow(ClosingBottoms(), area, [&] { s().ShowDialog(0, dialog::kClose); });
  EXPECT_NEAR(platform_.Now() - closing_starts, 161.0 / 1500, 1e-9);
  EXPECT_EQ(Screen(d()), screen);
}

TEST_F(DialogTest, FollowsTheTempo) {
  m().TempoFactor = m().Speed / 9;  // the quickest tempo
  s().ShowDialog(dialog::kEditor, dialog::kOpen);
  EXPECT_NEAR(platform_.Now(), 163.0 / (60 * 9 / 0.2), 1e-6);
  m().TempoFactor = m().Speed / 1;  // the slowest
  const double t = platform_.Now();
  s().ShowDialog(0, dialog::kClose);
  EXPECT_NEAR(platform_.Now() - t, 161.0 / (60 * 1 / 0.2), 1e-6);
}

TEST_F(DialogTest, EveryKindLeavesTheScreenAsItWas) {
  for (int kind : {1, 2, 3, 5, 7, 9, 4}) {
    SCOPED_TRACE(kind);
    const auto screen = Screen(d());
    s().ShowDialog(kind, dialog::kOpen);
    EXPECT_NE(Screen(d()), screen);
    s().ShowDialog(0, dialog::kClose);
    EXPECT_EQ(Screen(d()), screen);
  }
}

TEST_F(DialogTest, OtherActionsDoNothing) {
  const auto screen = Screen(d());
  s().ShowDialog(dialog::kBreak, 0);
  s().ShowDialog(dialog::kBreak, 3);
  EXPECT_EQ(Screen(d()), screen);
  EXPECT_EQ(platform_.Now(), 0);
}

TEST_F(DialogTest, ShowsTheLinesOfTheLanguageChosen) {
  // Screen positions of the settled box: composed x - 232, y - 635, with x
  // on its byte column (letters are copied in whole bytes).
  const struct {
    Language language;
    int kind;
    std::string text;
    int x, y;
  } cases[] = {
      {Language::kGerman, dialog::kBreak, "BREAK", 200, 75},
      {Language::kGerman, dialog::kTrainer, "CONTINUE GAME", 136, 95},
      {Language::kGerman, dialog::kEditor, "SAVE  CHANGES", 144, 95},
      {Language::kGerman, dialog::kEditor, "Y  OR  N", 176, 115},
      {Language::kGerman, dialog::kFindRound, "FIND ROUND NR.", 144, 75},
      {Language::kGerman, dialog::kCongratulate, "NAME", 136, 103},
      {Language::kEnglish, dialog::kFindRound, "FIND ROUND NO.", 144, 75},
      {Language::kEnglish, dialog::kFindRound, "INPUT", 160, 103},
      {Language::kEnglish, dialog::kCongratulate, "CONGRATULATIONS", 128, 75},
      {Language::kEnglish, dialog::kBreak, "Y  OR  N", 176, 115},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    m().settings.language = c.language;
    s().ShowDialog(c.kind, dialog::kOpen);
    for (std::size_t k = 0; k < c.text.size(); ++k) {
      EXPECT_TRUE(ShowsLetter(d(), c.x + 16 * int(k), c.y, c.text[k])) << k;
    }
    s().ShowDialog(0, dialog::kClose);
  }
}

struct CentringCase {
  int data_file;
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const CentringCase& c) { return os << c.name; }
};

class DiskErrorCentring : public DialogTest, public ::testing::WithParamInterface<CentringCase> {};

TEST_P(DiskErrorCentring, NameCentredAroundTheMiddleOfTheBox) {
  const CentringCase& c = GetParam();
  m().files.OpenDataFile(c.data_file, d());
  s().ShowDialog(dialog::kDiskError, dialog::kOpen);
  const int len = int(c.name.size());
  const int x = 256 - 8 * len;  // screen x of the name's first letter
  for (int k = 0; k < len; ++k) {
    EXPECT_TRUE(ShowsLetter(d(), x + 16 * k, 115, c.name[std::size_t(k)])) << k;
  }
  // Nothing but the box's background just before and after the name.
  EXPECT_EQ(testing::CountColour(d(), x - 16, 115, x - 1, 130, 8), 256);
  EXPECT_EQ(testing::CountColour(d(), x + 16 * len, 115, x + 16 * len + 15, 130, 8), 256);
  EXPECT_TRUE(ShowsLetter(d(), 112, 75, 'D'));  // "DISK"
  EXPECT_TRUE(ShowsLetter(d(), 104, 95, 'E'));  // "ERROR"
}

INSTANTIATE_TEST_SUITE_P(Files, DiskErrorCentring,
                         ::testing::Values(CentringCase{5, "BALLSCR.PQ"},
                                           CentringCase{6, "COBRASCR.PQ"},
                                           CentringCase{7, "DIASCR.PQ"},
                                           CentringCase{3, "KELTA1-B.PQ"}));

}  // namespace
}  // namespace keltar
