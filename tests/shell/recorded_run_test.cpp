// Recording a run and playing it again: the recording's format, a replay that
// sees the same screens at the same keys, and the ways a replay ends.
#include "shell/recorded_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "machine/machine.h"
#include "platform/headless_platform.h"
#include "platform/program_exit.h"
#include "program_fixture.h"
#include "shell/startup.h"

namespace keltar {
namespace {

namespace fs = std::filesystem;
using testing::StopRun;

constexpr Keystroke kDown = Keystroke::Extended(scan::kDown), kUp = Keystroke::Extended(scan::kUp),
                    kLeft = Keystroke::Extended(scan::kLeft),
                    kRight = Keystroke::Extended(scan::kRight),
                    kEnter = Keystroke::Ordinary(key::kEnter),
                    kEsc = Keystroke::Ordinary(key::kEsc),
                    kSpace = Keystroke::Ordinary(key::kSpace);

TEST(RecordingFormat, MalformedRecordingsAreRefusedWithTheirLine) {
  const std::string head = "keltar-recording 1\nrules 1\nbegin\n";
  struct Case {
    const char* what;
    std::string text;
    const char* error_part;
  } cases[] = {
      {"another format", "keltar-recording 2\nbegin\n", "not a keltar recording"},
      {"no header end", "keltar-recording 1\nrules 1\n", "no line \"begin\""},
      {"unknown event", head + "jump 3\n", "line 4"},
      {"key without count", head + "key 3 13\n", "line 4"},
      {"key of count 3", head + "key 3 13 3\n", "line 4"},
      {"polls going back", head + "key 9 13 1\nkey 8 13 1\n", "line 5"},
      {"clock not a number", head + "clock 0 noon\n", "line 4"},
      {"an event after the end", head + "end 5 0\nkey 6 13 1\n", "line 5"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseRecording(c.text, &error)) << c.what;
    EXPECT_NE(error.find(c.error_part), std::string::npos) << c.what << ": " << error;
  }
}

TEST(RecordingFormat, ALastLineCutOffByAKillIsLeftOut) {
  std::string error;
  const auto r = ParseRecording(
      "keltar-recording 1\nrules 1\nbegin\nclock 0 43200.5\nkey 12 13 1\nkey 20 7", &error);
  ASSERT_TRUE(r) << error;
  ASSERT_EQ(r->events.size(), 2u);
  EXPECT_EQ(r->events[0].seconds, 43200.5);
  EXPECT_EQ(r->events[1].poll, 12);
  EXPECT_EQ(r->events[1].key, kEnter);
  EXPECT_EQ(r->Header("rules"), "1");
}

// A scripted run recorded on the headless back end, with the screen the
// program saw at each key it took.
class RecordedRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("keltar_rec_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const auto& f : fs::directory_iterator(testing::CommittedDataDir()))
      if (f.path().extension() == ".PQ") fs::copy_file(f.path(), dir_ / f.path().filename());
    for (auto& g : font_.glyphs) g.fill(0x5A);
  }
  void TearDown() override { fs::remove_all(dir_); }

  struct Recorded {
    std::string text;
    std::vector<ReplayOutcome::Screen> screens;
    std::uint32_t last_screen = 0;
  };
  // Runs the script from the main menu until `stop_at` seconds (or the end
  // of the program) and records it; the time of day starts at `clock`.
  Recorded Record(const std::function<void(HeadlessPlatform&)>& script, double stop_at,
                  double clock = 43200.25, const RunSettings& settings = {}) {
    HeadlessPlatform p(clock);
    script(p);
    Recorded r;
    char* buf = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buf, &size);
    {
      RecordingPlatform rec(p, out, MakeRecordingHeader(dir_, settings));
      Machine* m = nullptr;
      rec.OnKey([&](long long poll, Keystroke) {
        r.screens.push_back({poll, ScreenCrc(m->display.pixels(), m->display.palette())});
      });
      p.At(stop_at, [&] {
        r.last_screen = ScreenCrc(m->display.pixels(), m->display.palette());
        throw StopRun{};
      });
      try {
        const int status = RunKeltar(
            rec, font_, dir_, [&](Machine& mm) { m = &mm; }, TheGames(), settings);
        rec.Ended(status);
      } catch (const StopRun&) {
      }
    }
    std::fclose(out);
    r.text.assign(buf, size);
    std::free(buf);
    return r;
  }
  ReplayOutcome Replay(const std::string& text, HeadlessPlatform& p) {
    std::string error;
    const auto recording = ParseRecording(text, &error);
    EXPECT_TRUE(recording) << error;
    ScratchDataCopy scratch;
    EXPECT_TRUE(scratch.Make(dir_, &error, recording ? &*recording : nullptr)) << error;
    return ReplayKeltar(p, font_, scratch.path(), recording.value_or(Recording{}));
  }
  ReplayOutcome Replay(const std::string& text) {
    HeadlessPlatform p(1000);  // another time of day: the recorded one must count
    return Replay(text, p);
  }

  static void BallGame(HeadlessPlatform& p) {
    // KELTAR-BALL, PLAY EASY, round 1, a few steers and a bomb.
    p.Wait(1.5).Key(kEnter, 1.0).Key(kEnter, 1.0).Key(kEnter, 2.0);
    for (int i = 0; i < 6; ++i) p.Key(kRight, 0.3).Key(kDown, 0.4).Key(kLeft, 0.3);
    p.Key(kSpace, 3.0).Key(kDown, 0.2).Key(kDown, 4.0);
  }

  fs::path dir_;
  Font font_;
};

TEST_F(RecordedRunTest, AReplaySeesTheSameScreensAtTheSameKeys) {
  const Recorded r = Record(BallGame, 25);
  ASSERT_GT(r.screens.size(), 15u);
  const ReplayOutcome o = Replay(r.text);
  EXPECT_TRUE(o.ran_to_end);
  EXPECT_EQ(o.divergence, "");
  EXPECT_EQ(o.game, "KELTAR-BALL");
  ASSERT_EQ(o.screens.size(), r.screens.size());
  for (std::size_t i = 0; i < r.screens.size(); ++i) {
    EXPECT_EQ(o.screens[i].poll, r.screens[i].poll) << "key " << i;
    EXPECT_EQ(o.screens[i].crc, r.screens[i].crc) << "key " << i;
  }
  // The seed came from the recording: another start time replays the same,
  // and recording from another start time plays another game.
  const Recorded other = Record(BallGame, 25, 50000.75);
  EXPECT_NE(other.screens.back().crc, r.screens.back().crc);
  EXPECT_EQ(Replay(other.text).screens.back().crc, other.screens.back().crc);
}

TEST_F(RecordedRunTest, AProgramThatEndsByItselfEndsTheReplayTheSameWay) {
  // SET TEMPO is left alone; END KELTAR I ends the program.
  const Recorded r =
      Record([](HeadlessPlatform& p) { p.Wait(1.5).Key(kUp, 0.3).Key(kEnter, 1.0); }, 30);
  ASSERT_NE(r.text.find("\nend "), std::string::npos) << r.text;
  const ReplayOutcome o = Replay(r.text);
  EXPECT_FALSE(o.ran_to_end);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.divergence, "");
}

TEST_F(RecordedRunTest, AReplayThatLeavesTheRecordingSaysWhere) {
  Recorded r = Record(BallGame, 25);
  // A key the program never took in this run: the rules of this keltar
  // would have played another game; the replay notices the program going
  // past the end of a run that ended by itself.
  const auto at = r.text.find("\nkey ");
  r.text.insert(at + 1, "clock 0 43200.25\n");
  const ReplayOutcome o = Replay(r.text);
  EXPECT_NE(o.divergence.find("time of day was read at poll"), std::string::npos) << o.divergence;
}

TEST_F(RecordedRunTest, TypedKeysDoNotReachAReplayButEscEndsIt) {
  const Recorded r = Record(BallGame, 25);
  {
    HeadlessPlatform p(1000);
    for (int i = 0; i < 40; ++i) p.Key(kUp, 0.25);  // typed over the whole replay
    const ReplayOutcome o = Replay(r.text, p);
    EXPECT_TRUE(o.ran_to_end);
    EXPECT_EQ(o.screens.back().crc, r.screens.back().crc);
  }
  HeadlessPlatform p(1000);
  p.Wait(8).Key(kEsc);
  const ReplayOutcome o = Replay(r.text, p);
  EXPECT_TRUE(o.stopped_by_player);
  EXPECT_LT(o.screens.size(), r.screens.size());
  EXPECT_LT(o.seconds, 9);
}

TEST_F(RecordedRunTest, ARecordingCutOffByAKillReplaysUpToItsLastLine) {
  const Recorded r = Record(BallGame, 25);
  // The kill came while the 11th key's line was being written.
  std::size_t cut = 0;
  for (int keys = 0; keys < 11; ++keys) cut = r.text.find("\nkey ", cut + 1);
  const std::string killed = r.text.substr(0, cut + 6);
  const ReplayOutcome o = Replay(killed);
  EXPECT_TRUE(o.ran_to_end);
  ASSERT_EQ(o.screens.size(), 10u);
  EXPECT_EQ(o.screens.back().crc, r.screens[9].crc);
}

TEST_F(RecordedRunTest, AClosedWindowEndsTheReplayWhereItEndedTheRun) {
  // The window is closed during the Ball game: the back end ends the
  // program from its next wait.
  class ClosingPlatform : public HeadlessPlatform {
   public:
    using HeadlessPlatform::HeadlessPlatform;
    void SleepUntil(double t) override {
      if (Now() > 12) throw ProgramExit{0};
      HeadlessPlatform::SleepUntil(t);
    }
  };
  std::string text;
  {
    ClosingPlatform p(43200.25);
    BallGame(p);
    char* buf = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buf, &size);
    {
      RecordingPlatform rec(p, out, MakeRecordingHeader(dir_, {}));
      EXPECT_EQ(RunKeltar(rec, font_, dir_), 0);
    }
    std::fclose(out);
    text.assign(buf, size);
    std::free(buf);
  }
  ASSERT_NE(text.find("\nclose "), std::string::npos);
  const ReplayOutcome o = Replay(text);
  EXPECT_FALSE(o.ran_to_end);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.divergence, "");
  EXPECT_GT(o.seconds, 11);
  EXPECT_LT(o.seconds, 13);
}

TEST_F(RecordedRunTest, AReplayRunsAtTheRecordedTempoInTheRecordedLanguage) {
  // The Ball instruction page and its second screen, and the menu's drift
  // (its pace is the tempo's) at every key.
  const auto script = [](HeadlessPlatform& p) {
    p.Wait(1.5).Key(kEnter, 1.0);
    for (int i = 0; i < 4; ++i) p.Key(kDown, 0.2);
    p.Key(kEnter, 1.0).Key(kEnter, 1.0).Key(kEnter, 1.0).Key(kEnter, 1.0).Key(kEnter, 2.0);
    p.Key(kRight, 2.0);
  };
  const Recorded english =
      Record(script, 14, 43200.25, {.language = Language::kEnglish, .start_tempo = 3});
  const Recorded german = Record(script, 14);
  ASSERT_EQ(english.screens.size(), german.screens.size());
  EXPECT_NE(english.screens[7].crc, german.screens[7].crc);  // the first screen of the page
  const ReplayOutcome o = Replay(english.text);
  EXPECT_EQ(o.divergence, "");
  ASSERT_EQ(o.screens.size(), english.screens.size());
  for (std::size_t i = 0; i < english.screens.size(); ++i) {
    EXPECT_EQ(o.screens[i].crc, english.screens[i].crc) << "key " << i;
  }
}

TEST_F(RecordedRunTest, ARunReplaysWhereItWasPlayedWhateverWasSavedSince) {
  const Recorded r = Record(BallGame, 25);
  // Saves since: a highscore entered, a box edited.
  for (const char* name : {"BALLSCR.PQ", "KELTA1-B.PQ"}) {
    std::fstream f(dir_ / name, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(5);
    f.put('\x7f');
  }
  std::string error;
  const auto recording = ParseRecording(r.text, &error);
  ASSERT_TRUE(recording) << error;
  EXPECT_EQ(HeaderDifference(*recording, dir_), "");
  const ReplayOutcome o = Replay(r.text);
  ASSERT_EQ(o.screens.size(), r.screens.size());
  EXPECT_EQ(o.screens.back().crc, r.screens.back().crc);
}

TEST_F(RecordedRunTest, AHeaderThatDoesNotMatchIsNamed) {
  const Recorded r = Record([](HeadlessPlatform& p) { p.Wait(1); }, 2);
  std::string error;
  auto recording = ParseRecording(r.text, &error);
  ASSERT_TRUE(recording) << error;
  EXPECT_EQ(HeaderDifference(*recording, dir_), "");
  // The recording's own copy of a player's file, damaged.
  Recording damaged = *recording;
  for (auto& [name, value] : damaged.header) {
    if (name == "content" && value.rfind("DIASCR.PQ ", 0) == 0) value[value.size() / 2] ^= 1;
  }
  EXPECT_EQ(HeaderDifference(damaged, dir_), "the recording's copy of DIASCR.PQ is damaged");
  {
    std::fstream f(dir_ / "KEL1PIC2.PQ", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(100);
    f.put('\x55');
  }
  EXPECT_EQ(HeaderDifference(*recording, dir_).rfind("KEL1PIC2.PQ differs: recorded ", 0), 0u)
      << HeaderDifference(*recording, dir_);
  for (auto& [name, value] : recording->header) {
    if (name == "rules") value = "0";
  }
  EXPECT_EQ(HeaderDifference(*recording, dir_).rfind("recorded under rules 0", 0), 0u);
}

}  // namespace
}  // namespace keltar
