#pragma once
// The whole program headless, driven to the two saves a player's data goes
// through (a new highscore, a level edited and saved) and watched for the
// DISK ERROR box; each run happens in a child process of its own.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "display/large_letters.h"
#include "program_fixture.h"
#include "services/services.h"
#include "tests/reliability/child_process.h"

namespace keltar::testing {

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// A highscore record: the tag, then name, points and round padded with blanks.
inline std::string ScoreRecord(const std::string& name, const std::string& points,
                               const std::string& round) {
  auto pad = [](std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
  };
  return std::string("KELTRI\x1A") + pad(name, 10) + pad(points, 7) + pad(round, 3);
}

// Ten players from 1000 points down to 100.
inline std::string TenPlayers() {
  std::string table;
  for (int i = 1; i <= 10; ++i)
    table += ScoreRecord("PLAYER" + std::to_string(i), std::to_string(1100 - 100 * i), "1");
  return table;
}

// What a save of the two kinds puts on the disk.
enum class Save { kHighscore, kLevel };

class ReliabilityTest : public ProgramFixture {
 protected:
  // The file a save of that kind writes.
  static const char* FileOf(Save save) {
    return save == Save::kHighscore ? "BALLSCR.PQ" : "KELTA1-B.PQ";
  }

  // A parametrized test's name holds slashes, which make the scratch
  // directory a nest of them: all of it goes.
  void TearDown() override {
    ProgramFixture::TearDown();
    const auto top = std::filesystem::temp_directory_path();
    const auto inner = std::filesystem::relative(dir_, top);
    if (!inner.empty() && *inner.begin() != "..") std::filesystem::remove_all(top / *inner.begin());
  }

  void PrepareDirectory() override {
    ProgramFixture::PrepareDirectory();
    WriteFile(dir_ / "BALLSCR.PQ", TenPlayers());
    // The third entry of the main menu ends at once with 5000 points in
    // round 3 of KELTAR-BALL, as a game over there does.
    games_[2] = [](Machine& m, Services& s) {
      m.vars.Score = 5000;
      int again = 0;
      s.ShowHighscores(0, 3, 1, 1, 1, again);
      return SubmenuResult::kScreenUsed;
    };
  }

  // Schedules the keys of one save and of the end of the program: the name
  // ABC for the new best score, or a block set at the editor's first cell and
  // saved. A key or two later the program ends from the main menu; a DISK
  // ERROR box takes the next key and ends the program with status 1.
  void Drive(Save save) {
    p_.Wait(0.5);
    if (save == Save::kHighscore) {
      Keys({kDown, kDown, kEnter});
      p_.Wait(0.5).Type("abc\r", 0.05).Wait(1).Char('x');
    } else {
      Keys({kEnter});                       // KELTAR-BALL in the main menu
      Keys({kDown, kDown, kDown, kEnter});  // EDITOR in its submenu
      p_.Wait(0.5);
      Keys({Keystroke::Ordinary(key::kSpace), kEsc});
      p_.Wait(0.3);
      Keys({Keystroke::Ordinary('y')});
      p_.Wait(1);
      Keys({kEsc});  // leaves the editor
    }
    p_.Wait(1.5);
    Keys({kEsc, kEsc, kEnter}, 0.3);  // END KELTAR I
    StopAt(p_.ScriptTime() + 2);
    for (double t = 0.3; t < p_.ScriptTime(); t += 0.05) {
      At(t, [this, save](Machine& m) {
        if (ShowsDiskError(m, FileOf(save))) disk_error_seen_ = true;
      });
    }
  }

  // The DISK ERROR box naming the file, in the standard palette.
  static bool ShowsDiskError(const Machine& m, const std::string& file) {
    return m.display.palette() == Display::Standard() && ShowsLabel(m, 112, 75, "DISK") &&
           ShowsLabel(m, 104, 95, "ERROR") && ShowsLabel(m, 256 - 8 * int(file.size()), 115, file);
  }

  // True when the large letters of `text` stand at (x, y), 16 pixels apart.
  static bool ShowsLabel(const Machine& m, int x, int y, const std::string& text) {
    const auto& sheet = m.display.letter_sheet.pixels;
    for (std::size_t k = 0; k < text.size(); ++k) {
      const auto cell = FindLabelCell(text[k]);
      if (!cell) return false;
      for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i)
          if (m.display.ReadPixel(x + 16 * int(k) + i, y + j) !=
              sheet[std::size_t((cell->y - 762 + j) * 256 + cell->x + i)])
            return false;
    }
    return true;
  }

  // Runs the program (in the child) and reports what a case asserts: whether
  // the DISK ERROR box was seen, what the file is afterwards (its bytes when
  // it is a regular file) and which other files the directory holds.
  int RunAndReport(const std::string& file, std::string& report, const std::string& own = "") {
    const int status = Run();
    report = Describe(file, own);
    return status < 0 ? kStillRunning : status;
  }
  static constexpr int kStillRunning = 100;  // the script ended first

  // Files beside the seven data files are named in the report, apart from
  // one the case put there itself.
  std::string Describe(const std::string& file, const std::string& own = "") const {
    std::string others;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      const std::string name = e.path().filename().string();
      bool known = name == own;
      for (int n = 1; n <= 7; ++n) known = known || name == DataFile(n).name;
      if (!known) others += name + " ";
    }
    struct stat st {};
    const std::string path = (dir_ / file).string();
    std::string kind = "missing";
    if (::lstat(path.c_str(), &st) == 0)
      kind = S_ISREG(st.st_mode)    ? "file"
             : S_ISDIR(st.st_mode)  ? "directory"
             : S_ISFIFO(st.st_mode) ? "fifo"
                                    : "other";
    return std::string(disk_error_seen_ ? "box" : "no box") + "\n" + kind + "\n" + others + "\n" +
           (kind == "file" ? ReadFile(dir_ / file) : "");
  }

  // The parts of a report.
  struct Seen {
    bool box = false;
    std::string kind, others, bytes;
  };
  static Seen Parse(const std::string& report) {
    Seen s;
    std::size_t at = 0;
    auto line = [&] {
      const std::size_t end = report.find('\n', at);
      std::string l = report.substr(at, end == std::string::npos ? end : end - at);
      at = end == std::string::npos ? report.size() : end + 1;
      return l;
    };
    s.box = line() == "box";
    s.kind = line();
    s.others = line();
    s.bytes = report.substr(at);
    return s;
  }

  bool disk_error_seen_ = false;
};

}  // namespace keltar::testing
