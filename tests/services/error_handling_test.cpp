/*
 * Checks how the program ends, or carries on, when a file fails or a runtime error is reported. A
 * failing highscore file or a missing picture surfaces as an exception, which the test hands to
 * the matching ending function as the shell would; that function throws ProgramExit with the
 * status. Keys and looks at the screen are scheduled on the platform's clock before the call,
 * because the call returns only when the whole scene is over. Afterwards the tests compare the
 * file on disk, the text output and the pixels with what they should be.
 */
#include "services/error_handling.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <ostream>
#include <string>

#include "platform/program_exit.h"
#include "services/highscore_file.h"
#include "services_fixture.h"

namespace keltar {
namespace {

using testing::ReadBytes;
using testing::ServicesTest;
using testing::ShowsLetter;
using testing::WriteBytes;

// The data file number of BALLSCR.PQ.
constexpr int kBallTable = 5;

// Ten records with scores falling from 1000 (1100 - 100 * 1) to 100, so a score of 5000 beats the
// whole table and leads to the name entry.
std::string TenPlayers() {
  std::string bytes;
  for (int i = 1; i <= 10; ++i) {
    bytes += WithFields(std::string("KELTRI\x1A"), "PLAYER", std::to_string(1100 - 100 * i), "1");
  }
  return bytes;
}

class ErrorHandlingTest : public ServicesTest {
 protected:
  // A new best score of Ball, as the shell runs it: a failing file ends the
  // program through the DISK ERROR box. Returns the exit status.
  int HighscoreAfterGame() {
    m().vars.Score = 5000;
    // The keys must be queued before ShowHighscores runs. The 'x' is there to dismiss the box when
    // the failure comes after the name; when the file fails at once, the first typed letter does
    // it.
    platform_.Wait(0.5).Type("abc\r").Wait(1).Char('x');
    WatchBox();
    try {
      int again = 0;
      s().ShowHighscores(0, 3, 1, 1, 1, again);
    } catch (const DiskError&) {
      try {
        EndWithDiskError(m(), s());
      } catch (const ProgramExit& e) {
        return e.status;
      }
    }
    // Reached when no DiskError came or the ending returned without ProgramExit; it differs from
    // the expected status 1.
    return -1;
  }

  // Looks for the DISK ERROR box shortly before each key that may end the
  // program: the first typed key when the file fails at once, the last one
  // when it fails after the name was typed.
  void WatchBox() {
    for (double at : {0.45, 1.5}) {
      platform_.At(at, [this] {
        bool named = true;
        const std::string name = "BALLSCR.PQ";
        // The ten letters are 16 pixels apart and centred on x 256, so the first is at 256 - 8 *
        // 10 = 176.
        for (std::size_t k = 0; k < name.size(); ++k) {
          named = named && ShowsLetter(d(), 176 + 16 * int(k), 115, name[k]);
        }
        // Only one of the two looks has to find the box; a miss leaves an earlier sighting as it
        // is.
        if (!named) return;
        box_named_ = true;
        // Noted while the box is up, since the display is closed by the time the test can check
        // it.
        palette_ = d().palette() == Display::Standard();
      });
    }
  }

  void ExpectEndedInTextMode() {
    EXPECT_FALSE(platform_.display_open());
    ASSERT_FALSE(platform_.text_output().empty());
    EXPECT_EQ(platform_.text_output().back().row, 0);  // the text screen cleared
    EXPECT_EQ(testing::CountColour(d(), 0, 0, 639, 479, 0), 640 * 480);
  }

  bool box_named_ = false, palette_ = false;
};

// One injected failure: the operation that fails, its errno value, and the name used for the test
// and in messages.
struct Fault {
  FileOp op;
  int error;
  const char* what;
  friend std::ostream& operator<<(std::ostream& os, const Fault& f) { return os << f.what; }
};

class FailingHighscoreFile : public ErrorHandlingTest,
                             public ::testing::WithParamInterface<Fault> {};

TEST_P(FailingHighscoreFile, EndsThroughDiskErrorWithTheFileUnchanged) {
  const Fault& f = GetParam();
  WriteBytes(FilePath(kBallTable), TenPlayers());
  // Fails just the chosen operation on this one table; 0 lets the others go through.
  m().files.SetFaultInjector([&](FileOp op, std::string_view name) {
    return op == f.op && name == "BALLSCR.PQ" ? f.error : 0;
  });
  d().BlackPalette();  // the box shows all the same
  // Opened here so that finding it closed at the end shows that the ending did it.
  platform_.OpenDisplay();
  EXPECT_EQ(HighscoreAfterGame(), 1);
  EXPECT_TRUE(box_named_);
  EXPECT_TRUE(palette_);
  EXPECT_EQ(ReadBytes(FilePath(kBallTable)), TenPlayers());
  ExpectEndedInTextMode();
}

INSTANTIATE_TEST_SUITE_P(Faults, FailingHighscoreFile,
                         ::testing::Values(Fault{FileOp::kOpen, EACCES, "ReadOnly"},
                                           Fault{FileOp::kOpen, ENOENT, "NoDrive"},
                                           Fault{FileOp::kRead, EIO, "Unreadable"},
                                           Fault{FileOp::kWrite, ENOSPC, "DiskFull"},
                                           Fault{FileOp::kWrite, EIO, "NotReady"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(ErrorHandlingTest, ReadOnlyFileOnDisk) {
  if (::geteuid() == 0) GTEST_SKIP() << "file modes do not bind the superuser";
  WriteBytes(FilePath(kBallTable), TenPlayers());
  // Replaces the whole mode, leaving read permission alone, so the failure comes from the file
  // system and not from the injector.
  std::filesystem::permissions(FilePath(kBallTable), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::group_read |
                                                         std::filesystem::perms::others_read);
  platform_.OpenDisplay();
  EXPECT_EQ(HighscoreAfterGame(), 1);
  EXPECT_TRUE(box_named_);
  EXPECT_EQ(ReadBytes(FilePath(kBallTable)), TenPlayers());
  ExpectEndedInTextMode();
}

TEST_F(ErrorHandlingTest, MissingPictureEndsWithItsNameInTextMode) {
  // Four runs cover both pictures in both languages: n goes 1, 2, 1, 2 and English starts with run
  // 2.
  for (int run = 0; run < 4; ++run) {
    const int n = 1 + run % 2;
    const bool english = run >= 2;
    SCOPED_TRACE(run);
    m().settings.language = english ? Language::kEnglish : Language::kGerman;
    platform_.OpenDisplay();
    int status = -1;
    try {
      m().files.OpenDataFile(n, d());  // the directory holds no pictures
    } catch (const PictureMissing& p) {
      try {
        EndWithMissingPicture(m(), p);
      } catch (const ProgramExit& e) {
        status = e.status;
      }
    }
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(platform_.display_open());
    EXPECT_EQ(testing::CountColour(d(), 0, 0, 639, 479, 0), 640 * 480);
    const auto& out = platform_.text_output();
    ASSERT_GE(out.size(), 2u);
    // The last two outputs are the clearing of the text screen and then the message, in that
    // order.
    EXPECT_EQ(out[out.size() - 2].row, 0);
    EXPECT_EQ(out.back().row, 13);
    EXPECT_EQ(out.back().column, 20);
    const std::string file = "KEL1PIC" + std::to_string(n) + ".PQ";
    EXPECT_EQ(out.back().cp437, english ? "PICTURE FILE  < " + file + " > NOT FOUND"
                                        : "BILDDATEI  < " + file + " > NICHT VORHANDEN");
  }
}

TEST_F(ErrorHandlingTest, RuntimeErrorIsReportedTopLeft) {
  const auto screen = testing::Screen(d());
  ReportRuntimeError(m(), 9, 0);
  // " 9 0" in the first text line: four character cells from the left edge.
  auto expected = std::make_unique<Display>(&font_);
  // The model is drawn on a second display with the same font: four cells of 8 by 16 pixels make x
  // 0..31, y 0..15.
  expected->FillBox(0, 0, 31, 15, 0);
  expected->DrawText(0, 1, " 9 0", 15);
  EXPECT_EQ(testing::Pixels(d(), 0, 0, 31, 15), testing::Pixels(*expected, 0, 0, 31, 15));
  // Everything else as it was.
  auto now = testing::Screen(d());
  // Puts the old pixels back over the message area, so that comparing whole screens tests just the
  // rest.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) now[std::size_t(y * 640 + x)] = screen[std::size_t(y * 640 + x)];
  }
  EXPECT_EQ(now, screen);
}

}  // namespace
}  // namespace keltar
