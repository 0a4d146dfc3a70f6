// The installed program: what `cmake --install` puts where, and that keltar
// started from anywhere finds its data files, fills the player's directory
// and keeps what the player changed there across a reinstall.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// The names starting with KEL1PIC are the pictures, which keltar reads where they are installed.
// The other five are levels and highscore tables, which belong to the player and which a reinstall
// must leave alone.
const char* const kDataFiles[] = {"KEL1PIC1.PQ", "KEL1PIC2.PQ", "KELTA1-B.PQ", "KELTA1-C.PQ",
                                  "BALLSCR.PQ",  "COBRASCR.PQ", "DIASCR.PQ"};

// Reads in binary, so comparisons are byte for byte. A file that cannot be opened gives an empty
// string, just as an empty file does.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What one run of keltar left behind: its exit code, or -1 when the shell did not exit normally,
// and the text of both output streams.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// Gives each test an empty directory tree of its own and the means to install into it and to run
// the result there. Prefix, settings and player's data all lie below root_, so a test can check
// what keltar did not create, too.
class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time apart. Tests within one process
    // get the same name one after another, so whatever is left there goes first.
    root_ = fs::temp_directory_path() / ("keltar_install_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    // The directory keltar is started from. It holds no pictures unless a test puts them there,
    // and that matters because pictures in the current directory change where keltar plays.
    fs::create_directories(root_ / "elsewhere");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Returns cmake's exit code, or -1 when it did not exit normally. Its list of installed files is
  // dropped, while error messages still reach the test's output.
  int Install(const fs::path& prefix) {
    const std::string cmd = std::string("'") + KELTAR_CMAKE + "' --install '" + KELTAR_BUILD_DIR +
                            "' --prefix '" + prefix.string() + "' >/dev/null";
    const int status = std::system(cmd.c_str());
    // std::system gives a wait status, not an exit code: on Linux an exit code of 2 comes back as
    // 512, and WEXITSTATUS turns it into 2 again.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Runs the installed keltar from an unrelated directory without a display,
  // in a German locale unless told otherwise, with the player's data under
  // root_/xdg and settings under root_/config.
  Outcome Keltar(const fs::path& prefix, const std::string& args,
                 const std::string& locale = "LANG=de_DE.UTF-8") {
    // Both files are overwritten by the next run, so their text is copied into the Outcome. They
    // lie beside the starting directory, not in it.
    const fs::path out = root_ / "out", err = root_ / "err";
    // env first removes the display and locale variables of whoever runs the tests, then sets what
    // `locale` holds: one assignment, several separated by spaces, or none for an empty string.
    // `args` goes to the shell as it is, so several arguments can be passed, and a path in it
    // needs its own quotes.
    const std::string cmd = "cd '" + (root_ / "elsewhere").string() +
                            "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                            "-u LC_ALL -u LC_MESSAGES -u LANG " +
                            locale + " XDG_CONFIG_HOME='" + (root_ / "config").string() +
                            "' XDG_DATA_HOME='" + (root_ / "xdg").string() + "' '" +
                            (prefix / "bin" / "keltar").string() + "' " + args + " >'" +
                            out.string() + "' 2>'" + err.string() + "'";
    Outcome r;
    const int status = std::system(cmd.c_str());
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Read(out);
    r.err = Read(err);
    return r;
  }

  fs::path root_;
};

TEST_F(Installed, PutsProgramsDataDesktopEntryIconsAndManPagesInPlace) {
  const fs::path prefix = root_ / "prefix";
  ASSERT_EQ(Install(prefix), 0);
  for (const char* program : {"bin/keltar", "bin/keltar-catalog"}) {
    EXPECT_EQ(::access((prefix / program).c_str(), X_OK), 0) << program;
  }
  // KELTAR_SOURCE_DIR must be set for this test: getenv gives null otherwise, and a path cannot be
  // made from null.
  const fs::path source = std::getenv("KELTAR_SOURCE_DIR");
  for (const char* name : kDataFiles) {
    EXPECT_EQ(Read(prefix / "share/keltar" / name), Read(source / "data" / name)) << name;
  }
  EXPECT_EQ(Read(prefix / "share/metainfo/org.keltar.keltar.metainfo.xml"),
            Read(source / "packaging/org.keltar.keltar.metainfo.xml"));
  // The menu starts the installed program by its full path, whatever PATH holds.
  std::string entry = Read(source / "packaging/org.keltar.keltar.desktop");
  // The line breaks on both sides make this match one whole line, so neither a TryExec line nor an
  // Exec line with arguments is taken for it. Without a match, replace below would throw, hence
  // the ASSERT.
  const std::string exec = "\nExec=keltar\n";
  ASSERT_NE(entry.find(exec), std::string::npos);
  entry.replace(entry.find(exec), exec.size(), "\nExec=" + (prefix / "bin/keltar").string() + "\n");
  EXPECT_EQ(Read(prefix / "share/applications/org.keltar.keltar.desktop"), entry);
  // Size 48, for example, is packaging/icons/keltar-48.png in the source and 48x48/apps/keltar.png
  // below the installed icon theme.
  for (const char* size : {"48", "128", "256"}) {
    const fs::path icon =
        prefix / "share/icons/hicolor" / (std::string(size) + "x" + size) / "apps/keltar.png";
    EXPECT_EQ(Read(icon),
              Read(source / "packaging/icons" / ("keltar-" + std::string(size) + ".png")))
        << icon;
  }
  for (const char* page : {"keltar.6", "keltar-catalog.6"}) {
    EXPECT_EQ(Read(prefix / "share/man/man6" / page), Read(source / "packaging" / page)) << page;
  }
}

TEST_F(Installed, AnswersHelpVersionAndMistakesWithoutADisplay) {
  const fs::path prefix = root_ / "prefix";
  ASSERT_EQ(Install(prefix), 0);
  Outcome help = Keltar(prefix, "--help");
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 can match only at the very start, so a result of 0 means "begins with".
  // The other tests use it the same way.
  EXPECT_EQ(help.out.rfind("usage: keltar", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("--scale N"), std::string::npos);
  EXPECT_EQ(help.err, "");
  Outcome version = Keltar(prefix, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("keltar 1.", 0), 0u) << version.out;
  Outcome wrong = Keltar(prefix, "--colour");
  // A mistake on the command line gives 2. A missing display or an unusable directory gives 1 in
  // the tests below.
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_NE(wrong.err.find("--colour"), std::string::npos) << wrong.err;
  // One line of what was wrong and where to read more, not the whole help.
  EXPECT_EQ(wrong.err, "keltar: unknown argument '--colour'\ntry keltar --help\n");
  // None of these touched the player's directory.
  EXPECT_FALSE(fs::exists(root_ / "xdg"));
}

TEST_F(Installed, WithoutADisplayItSaysSoAndCreatesNothing) {
  // Unsetting DISPLAY and WAYLAND_DISPLAY does not rule out a display reached through /dev/dri,
  // and with one keltar might open it instead of failing.
  if (::access("/dev/dri", F_OK) == 0) {
    GTEST_SKIP() << "a console display may be reachable here";
  }
  const fs::path prefix = root_ / "prefix";
  ASSERT_EQ(Install(prefix), 0);
  Outcome first = Keltar(prefix, "");
  EXPECT_EQ(first.status, 1);
  // The notice for the player goes to standard output in the language of the locale, German by
  // default here. The technical reason goes to standard error, as a single line.
  EXPECT_NE(first.out.find("KELTAR I LÄUFT NUR MIT VGA-KARTE"), std::string::npos) << first.out;
  EXPECT_EQ(first.err.rfind("keltar: no display: ", 0), 0u) << first.err;
  EXPECT_EQ(std::count(first.err.begin(), first.err.end(), '\n'), 1) << first.err;
  EXPECT_FALSE(fs::exists(root_ / "xdg"));
}

TEST_F(Installed, InAWindowFillsThePlayersDirectoryAndKeepsTheirFilesAcrossAReinstall) {
  if (::access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb";
  // Installed, then moved: the program finds the data beside itself.
  ASSERT_EQ(Install(root_ / "first"), 0);
  // After the move, a path fixed at installation would lead into root_/first, which is gone.
  fs::rename(root_ / "first", root_ / "moved");
  const fs::path prefix = root_ / "moved", installed = prefix / "share/keltar";
  // Text found in no other copy of this file, so finding it in the player's directory proves that
  // the copy came from the moved installation and not from the source or build tree.
  std::ofstream(installed / "DIASCR.PQ", std::ios::binary | std::ios::trunc)
      << "the moved installation's table";
  const fs::path player = root_ / "xdg/keltar";
  // keltar in a window of an X server of its own, until the player's
  // directory is filled and a second after; still playing then, it found
  // its pictures.
  const auto play = [&] {
    // Xvfb writes the display number it chose into this file. The number of an earlier play() must
    // be gone, or the script could read it before the new server has written its own.
    const fs::path number = root_ / "display";
    fs::remove(number);
    // Each wait tries 200 times, 0.05 seconds apart, so about 10 seconds at most. The first ends
    // when the number file holds a complete line, the second when DIASCR.PQ appears in the
    // player's directory. kill -0 sends no signal and only asks whether keltar still exists. Its
    // result is kept before both processes are stopped and becomes the script's exit code, so 0
    // means keltar was still running.
    const std::string script = "Xvfb -displayfd 1 -nolisten tcp -screen 0 800x600x24 >'" +
                               number.string() +
                               "' 2>/dev/null & x=$!; "
                               "for i in $(seq 200); do [ \"$(wc -l <'" +
                               number.string() +
                               "')\" -ge 1 ] && break; sleep 0.05; done; "
                               "DISPLAY=:$(cat '" +
                               number.string() + "') SDL_AUDIODRIVER=dummy XDG_DATA_HOME='" +
                               (root_ / "xdg").string() + "' '" + (prefix / "bin/keltar").string() +
                               "' >/dev/null 2>&1 & k=$!; "
                               "for i in $(seq 200); do [ -e '" +
                               (player / "DIASCR.PQ").string() +
                               "' ] && break; sleep 0.05; done; sleep 1; "
                               "kill -0 $k; alive=$?; kill $k $x; wait $k $x; exit $alive";
    const int status =
        std::system(("cd '" + (root_ / "elsewhere").string() + "' && " + script).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  ASSERT_EQ(play(), 0) << "keltar did not play";
  for (const char* name : kDataFiles) {
    if (std::string(name).rfind("KEL1PIC", 0) == 0) {
      // The pictures are read where they are installed.
      EXPECT_FALSE(fs::exists(player / name)) << name;
    } else {
      // Compared with the installed files, not the source, because DIASCR.PQ was changed in the
      // installation above.
      EXPECT_EQ(Read(player / name), Read(installed / name)) << name;
    }
  }
  EXPECT_EQ(Read(player / "DIASCR.PQ"), "the moved installation's table");

  // The player's highscores and an edited box; a file they lost.
  std::ofstream(player / "BALLSCR.PQ", std::ios::binary | std::ios::trunc) << "my highscores";
  // Appended, so the file still begins with the installed levels, as an edited one would. The
  // highscores above are replaced entirely.
  std::ofstream(player / "KELTA1-C.PQ", std::ios::binary | std::ios::app) << "my box";
  const std::string edited_levels = Read(player / "KELTA1-C.PQ");
  // This is also the file play() waits for. If it stayed, the second run's wait would end at once.
  fs::remove(player / "DIASCR.PQ");
  ASSERT_EQ(Install(prefix), 0);
  ASSERT_EQ(play(), 0) << "keltar did not play";
  EXPECT_EQ(Read(player / "BALLSCR.PQ"), "my highscores");
  EXPECT_EQ(Read(player / "KELTA1-C.PQ"), edited_levels);
  EXPECT_EQ(Read(player / "DIASCR.PQ"), Read(installed / "DIASCR.PQ"));
}

// With the prefix ~/.local the installed data files are the player's own
// directory ~/.local/share/keltar: the game writes into them.
TEST_F(Installed, InstallingAgainKeepsTheLevelsAndHighscoresItFinds) {
  const fs::path prefix = root_ / "prefix", data = prefix / "share/keltar";
  ASSERT_EQ(Install(prefix), 0);
  for (const char* name : {"KELTA1-B.PQ", "BALLSCR.PQ", "DIASCR.PQ", "KEL1PIC2.PQ"}) {
    // The picture is changed along with the player's files to show the difference: the reinstall
    // must restore it and leave the other three as they are.
    std::ofstream(data / name, std::ios::binary | std::ios::app) << "played";
  }
  fs::remove(data / "COBRASCR.PQ");
  ASSERT_EQ(Install(prefix), 0);
  const fs::path source = std::getenv("KELTAR_SOURCE_DIR");
  for (const char* name : {"KELTA1-B.PQ", "BALLSCR.PQ", "DIASCR.PQ"}) {
    // Exactly one "played" behind the source's bytes: the file was neither reset nor written to
    // again.
    EXPECT_EQ(Read(data / name), Read(source / "data" / name) + "played") << name;
  }
  // The pictures are the installation's; a missing file comes back.
  EXPECT_EQ(Read(data / "KEL1PIC2.PQ"), Read(source / "data/KEL1PIC2.PQ"));
  EXPECT_EQ(Read(data / "COBRASCR.PQ"), Read(source / "data/COBRASCR.PQ"));
}

TEST_F(Installed, TheLocaleOrTheConfigFileOrTheCommandLineChoosesTheLanguage) {
  if (::access("/dev/dri", F_OK) == 0) {
    GTEST_SKIP() << "a console display may be reachable here";
  }
  const fs::path prefix = root_ / "prefix";
  ASSERT_EQ(Install(prefix), 0);
  const std::string german = "KELTAR I L\u00c4UFT NUR MIT VGA-KARTE",
                    english = "KELTAR I RUNS ONLY WITH A VGA CARD";
  // The command line wins over the config file, and that over the locale. Within the locale
  // LC_MESSAGES wins over LANG, so French messages with a German LANG give English. C or no locale
  // gives German. Both spellings, "--lang de" and "--lang=en", must work.
  const struct {
    std::string locale, config, args, shown;
  } cases[] = {
      {"LANG=en_US.UTF-8", "", "", english},
      {"LANG=de_DE.UTF-8", "", "", german},
      {"LC_ALL=C", "", "", german},
      {"", "", "", german},  // no locale at all
      {"LC_MESSAGES=fr_FR.UTF-8 LANG=de_DE.UTF-8", "", "", english},
      {"LANG=en_US.UTF-8", "language = de\n", "", german},
      {"LANG=de_DE.UTF-8", "# mine\nlanguage = en\n", "", english},
      {"LANG=de_DE.UTF-8", "language = en\n", "--lang de", german},
      {"LANG=de_DE.UTF-8", "", "--lang=en", english},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale + " / " + c.config + " / " + c.args);
    // A config file left by the case before would override the locale of this one.
    fs::remove_all(root_ / "config");
    if (!c.config.empty()) {
      fs::create_directories(root_ / "config/keltar");
      // The stream is a temporary, closed at the end of this statement, so the text is in the file
      // before keltar starts.
      std::ofstream(root_ / "config/keltar/keltar.conf") << c.config;
    }
    const Outcome o = Keltar(prefix, c.args, c.locale);
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.out.find(c.shown), std::string::npos) << o.out;
    EXPECT_EQ(o.err.rfind("keltar: no display: ", 0), 0u) << o.err;
  }
}

TEST_F(Installed, ABadConfigLineIsNamedAndTheRestIsUsed) {
  if (::access("/dev/dri", F_OK) == 0) {
    GTEST_SKIP() << "a console display may be reachable here";
  }
  const fs::path prefix = root_ / "prefix";
  ASSERT_EQ(Install(prefix), 0);
  const fs::path conf = root_ / "config/keltar/keltar.conf";
  fs::create_directories(conf.parent_path());
  std::ofstream(conf) << "scale = 2\nsclae = 3\nlanguage = en\n";
  const Outcome o = Keltar(prefix, "");
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.out.find("KELTAR I RUNS ONLY WITH A VGA CARD"), std::string::npos) << o.out;
  EXPECT_EQ(o.err.rfind("keltar: " + conf.string() +
                            ":2: unknown setting 'sclae' (line ignored)\nkeltar: no display: ",
                        0),
            0u)
      << o.err;
  // A config file that is a directory: one warning, and the game goes on.
  fs::remove(conf);
  fs::create_directories(conf);
  const Outcome dir = Keltar(prefix, "");
  EXPECT_EQ(dir.status, 1);
  EXPECT_EQ(dir.err.rfind(
                "keltar: " + conf.string() + ": not a regular file; the defaults are used\n", 0),
            0u)
      << dir.err;
}

TEST_F(Installed, PlaysInTheCurrentDirectoryWhenItHoldsThePicturesOrInDir) {
  const fs::path prefix = root_ / "prefix";
  ASSERT_EQ(Install(prefix), 0);
  const fs::path run = root_ / "run";
  fs::create_directories(run);
  // --dir names a directory that must be there; nothing is copied into it.
  Outcome missing = Keltar(prefix, "--dir '" + (root_ / "missing").string() + "'");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "keltar: " + (root_ / "missing").string() + " is not a directory\n");
  EXPECT_FALSE(fs::exists(root_ / "missing"));
  // An empty one: the directory and what it lacks, before any window.
  Outcome empty = Keltar(prefix, "--dir '" + run.string() + "'");
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.out, "");
  EXPECT_EQ(empty.err.rfind(
                "keltar: " + run.string() + " lacks the pictures KEL1PIC1.PQ and KEL1PIC2.PQ (", 0),
            0u)
      << empty.err;
  EXPECT_TRUE(fs::is_empty(run));
  // A run directory: the current one holds the pictures.
  fs::copy_file(prefix / "share/keltar/KEL1PIC1.PQ", root_ / "elsewhere/KEL1PIC1.PQ");
  Outcome half = Keltar(prefix, "");
  EXPECT_EQ(half.status, 1);
  EXPECT_NE(half.err.find(" lacks the picture KEL1PIC2.PQ"), std::string::npos) << half.err;
  fs::copy_file(prefix / "share/keltar/KEL1PIC2.PQ", root_ / "elsewhere/KEL1PIC2.PQ");
  Outcome both = Keltar(prefix, "");
  // Getting as far as the missing display means that the check for the pictures has passed.
  EXPECT_EQ(both.err.rfind("keltar: no display: ", 0), 0u) << both.err;
  EXPECT_FALSE(fs::exists(root_ / "elsewhere/BALLSCR.PQ"));
  EXPECT_FALSE(fs::exists(root_ / "xdg"));
}

}  // namespace
