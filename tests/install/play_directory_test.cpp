/*
 * Checks how the game settles on a directory to play in, fills it with its own copies of the data
 * files, and explains what is wrong when it cannot. A chosen place carries a path and a fill flag;
 * the plan turns that place and a list of candidate directories into where files and pictures are
 * read, or into an error text. The fill tests share a fixture that builds a small installed tree
 * and a not yet existing player's directory under one temporary root, so every test begins as a
 * first start.
 */
#include "shell/play_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace keltar {
namespace {

namespace fs = std::filesystem;

// The two pictures come first, then the five level and highscore files that a fill copies. The
// test with two processes tells the groups apart by the prefix KEL1PIC, so a picture added under
// another prefix would be expected as a copy.
const char* const kNames[] = {"KEL1PIC1.PQ", "KEL1PIC2.PQ", "KELTA1-B.PQ", "KELTA1-C.PQ",
                              "BALLSCR.PQ",  "COBRASCR.PQ", "DIASCR.PQ"};

TEST(ChoosePlayDirectory, DirOptionThenRunDirectoryThenTheXdgDataHome) {
  struct {
    const char* what;
    std::optional<fs::path> dir_option;
    bool current_has_picture;
    std::string xdg, home;
    fs::path want;
    // True just where the path comes from XDG_DATA_HOME or the home directory. A directory that
    // was named or started in is used as it stands, and with no home the path is empty, so there
    // is nothing to fill.
    bool fill;
  } cases[] = {
      {"--dir wins", "/games/k", true, "/xdg", "/home/p", "/games/k", false},
      {"a run directory", std::nullopt, true, "/xdg", "/home/p", "/cwd", false},
      {"XDG_DATA_HOME", std::nullopt, false, "/xdg", "/home/p", "/xdg/keltar", true},
      {"its default", std::nullopt, false, "", "/home/p", "/home/p/.local/share/keltar", true},
      {"a relative XDG_DATA_HOME is ignored", std::nullopt, false, "rel", "/home/p",
       "/home/p/.local/share/keltar", true},
      {"no home at all", std::nullopt, false, "", "", "", false},
  };
  for (const auto& c : cases) {
    // The braced values go by position; xdg and home are both strings, so swapping them would
    // still compile.
    const PlayPlace got =
        ChoosePlayDirectory({c.dir_option, "/cwd", c.current_has_picture, c.xdg, c.home});
    EXPECT_EQ(got.dir, c.want) << c.what;
    EXPECT_EQ(got.fill, c.fill) << c.what;
  }
}

class PlayDirectoryFill : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's trees.
    root_ = fs::temp_directory_path() / ("keltar_fill_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    installed_ = root_ / "share" / "keltar";
    player_ = root_ / "home" / ".local" / "share" / "keltar";
    fs::create_directories(installed_);
    // Each file holds its own name, so a copy that landed under the wrong name would show.
    for (const char* name : kNames) Write(installed_ / name, std::string("installed ") + name);
  }
  void TearDown() override {
    std::error_code ec;
    // With an error code the removal reports failure there instead of throwing out of the
    // teardown.
    fs::remove_all(root_, ec);
  }
  static void Write(const fs::path& p, const std::string& bytes) {
    // The unnamed stream is closed at the end of the statement, so the bytes can be read back by
    // the next one.
    std::ofstream(p, std::ios::binary) << bytes;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool Fill(std::vector<std::string>* copied = nullptr) {
    // Cleared first, so a message seen after a call belongs to that call.
    error_.clear();
    return FillPlayDirectory(player_, installed_, copied, &error_);
  }

  fs::path root_;
  fs::path installed_, player_;
  std::string error_;
};

TEST_F(PlayDirectoryFill, FirstStartCopiesLevelsAndHighscoresLaterStartsOnlyWhatIsMissing) {
  std::vector<std::string> copied;
  ASSERT_TRUE(Fill(&copied)) << error_;
  const std::vector<std::string> players = {"KELTA1-B.PQ", "KELTA1-C.PQ", "BALLSCR.PQ",
                                            "COBRASCR.PQ", "DIASCR.PQ"};
  EXPECT_EQ(copied, players);
  for (const std::string& name : players) EXPECT_EQ(Read(player_ / name), "installed " + name);
  // The pictures are read where they are installed: an update reaches them.
  EXPECT_FALSE(fs::exists(player_ / "KEL1PIC1.PQ"));
  EXPECT_FALSE(fs::exists(player_ / "KEL1PIC2.PQ"));
  // The copies are the player's to write, whatever the installed ones allow.
  EXPECT_EQ(::access((player_ / "DIASCR.PQ").c_str(), W_OK), 0);

  // The player's highscores and boxes, a file they removed, and a link of theirs.
  Write(player_ / "BALLSCR.PQ", "my highscores");
  Write(player_ / "KELTA1-C.PQ", "");  // even an empty file is theirs
  fs::remove(player_ / "KELTA1-B.PQ");
  fs::remove(player_ / "COBRASCR.PQ");
  // The link's target does not exist. A check that follows links would take the name for missing,
  // yet the fill has to leave it alone.
  fs::create_symlink(root_ / "elsewhere", player_ / "COBRASCR.PQ");
  // Every installed file changes, so overwriting any of the player's files would be visible.
  for (const char* name : kNames) Write(installed_ / name, std::string("updated ") + name);
  copied.clear();
  ASSERT_TRUE(Fill(&copied)) << error_;
  EXPECT_EQ(copied, std::vector<std::string>{"KELTA1-B.PQ"});
  EXPECT_EQ(Read(player_ / "KELTA1-B.PQ"), "updated KELTA1-B.PQ");
  EXPECT_EQ(Read(player_ / "BALLSCR.PQ"), "my highscores");
  // A missing file reads as empty too; the count of five entries below shows that this one is
  // still there.
  EXPECT_EQ(Read(player_ / "KELTA1-C.PQ"), "");
  EXPECT_TRUE(fs::is_symlink(player_ / "COBRASCR.PQ"));
  // No temporary files are left behind.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(player_)) ++entries;
  EXPECT_EQ(entries, 5);
}

// Two first starts at once (two processes, let go together, files of a
// picture's size): both fill the directory, and it ends with the five whole
// level and highscore files and nothing else.
TEST_F(PlayDirectoryFill, TwoFirstStartsAtOnceBothStartWithEveryFile) {
  // The name stands after 100,000 equal letters, so a copy cut short lacks its end and differs
  // from the expected text.
  for (const char* name : kNames) Write(installed_ / name, std::string(100'000, name[0]) + name);
  for (int pair = 0; pair < 10; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    // Each round has to be a first start again; ten rounds give the two processes several chances
    // to interleave differently.
    fs::remove_all(player_);
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    pid_t starts[2];
    for (pid_t& pid : starts) {
      pid = ::fork();
      if (pid == 0) {
        ::close(gate[1]);
        char c;
        // The read returns 0 once every write end of the pipe is closed, which is why the child
        // gives up its own copy first: holding it, it would wait for itself forever.
        while (::read(gate[0], &c, 1) > 0) {
        }
        // The child reports by its exit status alone, since a failed expectation in its copy of
        // the test would not reach the parent. Leaving through _exit also skips the teardown,
        // which would delete the tree under the other process.
        bool whole = Fill();
        for (const char* name : kNames) {
          if (std::string(name).rfind("KEL1PIC", 0) == 0) continue;  // read where installed
          whole = whole && Read(player_ / name) == std::string(100'000, name[0]) + name;
        }
        ::_exit(whole ? 0 : 1);
      }
    }
    ::close(gate[0]);
    ::close(gate[1]);  // both go
    for (pid_t pid : starts) {
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a start failed";
    }
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(player_)) ++entries;
    EXPECT_EQ(entries, 5);
    if (HasFailure()) break;
  }
}

TEST_F(PlayDirectoryFill, ADirectoryThatCannotBeMadeOrWrittenIsReported) {
  if (::geteuid() == 0) {
    // root writes into read-only directories: only the file in the way can be shown.
  } else {
    fs::create_directories(player_);
    // Without write permission the directory can be entered and listed, but no file can be created
    // in it, so the error names the first file to be copied.
    fs::permissions(player_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(Fill());
    EXPECT_NE(error_.find("KELTA1-B.PQ"), std::string::npos) << error_;
    fs::permissions(player_, fs::perms::owner_all);
    // The path must be free, because the second half puts a plain file there.
    fs::remove_all(player_);
  }
  // Needed when the first half was skipped, as nothing has made the parent directories then.
  fs::create_directories(player_.parent_path());
  Write(player_, "a file where the directory should be");
  EXPECT_FALSE(Fill());
  EXPECT_NE(error_.find(player_.string()), std::string::npos) << error_;
  EXPECT_EQ(Read(player_), "a file where the directory should be");
}

// What a start is told before it opens a window; nothing is created.
TEST_F(PlayDirectoryFill, PlanNamesWhatADirectoryLacksAndWhereThePicturesComeFrom) {
  const fs::path own = root_ / "own", empty = root_ / "empty", half = root_ / "half";
  fs::create_directories(own);
  fs::create_directories(empty);
  fs::create_directories(half);
  Write(own / "KEL1PIC1.PQ", "mine");
  Write(own / "KEL1PIC2.PQ", "mine");
  Write(half / "KEL1PIC1.PQ", "mine");
  const fs::path nowhere = root_ / "nowhere";
  struct {
    const char* what;
    // The empty braces in the last row give an empty path without fill, the same place that is
    // chosen when there is no home.
    PlayPlace place;
    std::vector<fs::path> candidates;
    fs::path files, pictures;
    std::string error;  // a part of it; "" for none
  } cases[] = {
      {"a directory of its own plays with its own pictures",
       {own, false},
       {installed_},
       own,
       own,
       ""},
      {"an empty one names itself and both pictures",
       {empty, false},
       {installed_},
       empty,
       empty,
       empty.string() + " lacks the pictures KEL1PIC1.PQ and KEL1PIC2.PQ"},
      {"one picture missing",
       {half, false},
       {installed_},
       half,
       half,
       half.string() + " lacks the picture KEL1PIC2.PQ"},
      {"no such directory",
       {nowhere, false},
       {installed_},
       nowhere,
       nowhere,
       nowhere.string() + " is not a directory"},
      {"the player's reads the installed pictures",
       {player_, true},
       {nowhere, installed_},
       player_,
       installed_,
       ""},
      {"an older player's directory with its copies, nothing installed",
       {own, true},
       {nowhere},
       own,
       own,
       ""},
      {"nothing installed",
       {player_, true},
       {nowhere},
       player_,
       player_,
       "the installed data files are missing; looked in:\n  " + nowhere.string()},
      {"no home", {}, {installed_}, {}, {}, "HOME is not set"},
  };
  for (const auto& c : cases) {
    // Candidates matter when fill is set: with nowhere and installed_ listed, the first does not
    // exist and the second holds the pictures, so files stay with player_ and pictures come from
    // installed_. The empty directory without fill still lacks its pictures, although installed_
    // is offered.
    const PlayPlan plan = PlanPlay(c.place, c.candidates);
    if (c.error.empty()) {
      EXPECT_EQ(plan.error, "") << c.what;
      EXPECT_EQ(plan.dirs.files, c.files) << c.what;
      EXPECT_EQ(plan.dirs.pictures, c.pictures) << c.what;
      EXPECT_EQ(plan.fill, c.place.fill) << c.what;
    } else {
      // Rows that expect an error compare part of the message; their paths are not checked.
      EXPECT_NE(plan.error.find(c.error), std::string::npos) << c.what << ": " << plan.error;
    }
  }
  EXPECT_FALSE(fs::exists(player_));
  EXPECT_FALSE(fs::exists(nowhere));
}

TEST(FindInstalledData, TakesTheFirstCandidateHoldingThePicture) {
  const fs::path root = fs::temp_directory_path() / ("keltar_find_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "a");
  fs::create_directories(root / "b");
  fs::create_directories(root / "c");
  // This directory exists and holds game data but no picture, so it must be passed over.
  std::ofstream(root / "a" / "KELTA1-B.PQ") << "levels only";
  std::ofstream(root / "b" / "KEL1PIC1.PQ") << "picture";
  std::ofstream(root / "c" / "KEL1PIC1.PQ") << "picture";
  // Both b and c hold the picture, so the order of the list decides.
  EXPECT_EQ(FindInstalledData({root / "none", root / "a", root / "b", root / "c"}), root / "b");
  EXPECT_EQ(FindInstalledData({root / "none", root / "a"}), std::nullopt);
  fs::remove_all(root);
}

}  // namespace
}  // namespace keltar
