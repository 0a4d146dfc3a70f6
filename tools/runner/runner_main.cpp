// keltar-script: runs the real game on the headless back end from a script of
// keystrokes, virtual waits and screenshots, so that a session can be replayed
// and looked at. Virtual time passes at once, so a long session runs in
// moments. Without --dir it plays in a fresh copy of the source tree's data/
// folder (its path is built into the program), so no player's files change.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "machine/machine.h"
#include "platform/console_font.h"
#include "platform/cp437.h"
#include "platform/headless_platform.h"
#include "shell/recorded_run.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "platform/png_writer.h"
#include "tools/runner/script.h"

namespace {

// Carries no data: its arrival alone says that the script's end time was reached. Throwing it
// unwinds out of the running game into the handler in main.
struct ScriptEnd {};

void Usage() {
  std::fprintf(stderr,
               "usage: keltar-script [--dir DIR | --keep] [--no-display] [--clock SECONDS]\n"
               "                     [--record FILE] [--lang de|en] SCRIPT\n"
               "  Runs keltar headless from SCRIPT in DIR, or without --dir in a fresh\n"
               "  temporary copy of %s, removed at the end:\n"
               "    key NAME...    keys by name: Up Down Left Right Enter Esc Space Backspace\n"
               "                   Tab Home End PageUp PageDown Insert Delete F1..F12, or one\n"
               "                   character (a, P, 7, ...); 0.05 s apart\n"
               "    type TEXT      the characters of TEXT, 0.05 s apart\n"
               "    wait SECONDS   virtual time passes\n"
               "    shot FILE.png  screenshot of the visible screen, through the palette\n"
               "    end            stop here (default: one second after the last line)\n"
               "  --keep           keep the temporary copy and print its path\n"
               "  --no-display     act as if no picture mode were available\n"
               "  --clock SECONDS  time of day at the start (default 43200, noon)\n"
               "  --record FILE    write the run to FILE as keltar --record does, for\n"
               "                   keltar --play\n"

               "  --lang de|en     the texts' language (default de, whatever the locale)\n",
               KELTAR_DATA_DIR);
}

// A fresh directory holding the data files of data/; removed again when the
// run ends unless it is to be kept.
class ScratchCopy {
 public:
  ScratchCopy() = default;
  // Copying is forbidden because each object deletes its directory, so a second owner would remove
  // it while the first still used it.
  ScratchCopy(const ScratchCopy&) = delete;
  ScratchCopy& operator=(const ScratchCopy&) = delete;
  ~ScratchCopy() {
    // The path is empty when Make was not called, as with --dir, or when no directory could be
    // created. Then there is nothing to remove.
    if (path_.empty()) return;
    if (keep_) {
      std::printf("run directory kept: %s\n", path_.c_str());
    } else {
      // The overload with an error code reports failure without throwing a filesystem error, which
      // must not leave a destructor. A failed removal is ignored.
      std::error_code ec;
      std::filesystem::remove_all(path_, ec);
    }
  }
  // Returns false with a message in error. Once the directory exists its path is stored, so even
  // after a failed copy the destructor deals with it according to keep.
  bool Make(bool keep, std::string* error) {
    keep_ = keep;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "keltar-script-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X characters, so it needs a writable string, and
    // pattern holds the real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
      *error = "cannot create a temporary directory: " + std::string(std::strerror(errno));
      return false;
    }
    path_ = pattern;
    std::error_code ec;
    int copied = 0;
    // If the folder can't be opened, ec is set and the loop body does not run. The check below
    // then reports the reason.
    for (const auto& f : std::filesystem::directory_iterator(KELTAR_DATA_DIR, ec)) {
      // The comparison is case-sensitive, and other files in the folder are skipped.
      if (f.path().extension() != ".PQ") continue;
      if (!std::filesystem::copy_file(f.path(), path_ / f.path().filename(), ec)) break;
      ++copied;
    }
    // Two cases fail here: a reported error, and a readable folder that had no matching file,
    // where ec is clear but copied is still 0.
    if (ec || copied == 0) {
      *error = std::string("cannot copy the data files of ") + KELTAR_DATA_DIR +
               (ec ? ": " + ec.message() : ": none there");
      return false;
    }
    return true;
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool keep_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  std::string dir, script_path, record;
  double clock = 43200;
  bool display = true, keep = false;
  keltar::RunSettings settings;
  // An option that lacks its value fails the i + 1 < argc test, falls through to the last branch
  // and ends with the usage text and status 2. So does a second script path.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--dir" && i + 1 < argc) {
      dir = argv[++i];
    } else if (a == "--clock" && i + 1 < argc) {
      clock = std::atof(argv[++i]);
    } else if (a == "--record" && i + 1 < argc) {
      record = argv[++i];
    } else if (a == "--lang" && i + 1 < argc) {
      const auto language = keltar::ParseLanguage(argv[++i]);
      if (!language) {
        Usage();
        return 2;
      }
      settings.language = *language;
    } else if (a == "--keep") {
      keep = true;
    } else if (a == "--no-display") {
      display = false;
    } else if (a == "-h" || a == "--help") {
      Usage();
      return 0;
    } else if (script_path.empty() && a[0] != '-') {
      script_path = a;
    } else {
      Usage();
      return 2;
    }
  }
  // --keep concerns only the temporary copy, so together with --dir it is refused.
  if (script_path.empty() || (keep && !dir.empty())) {
    Usage();
    return 2;
  }
  std::ifstream in(script_path);
  if (!in) {
    std::fprintf(stderr, "keltar-script: cannot read %s\n", script_path.c_str());
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto script = keltar::ParseScript(text.str(), &error);
  if (!script) {
    std::fprintf(stderr, "keltar-script: %s: %s\n", script_path.c_str(), error.c_str());
    return 2;
  }
  auto font = keltar::LoadConsoleFont();
  if (!font) {
    std::fprintf(stderr, "keltar-script: no console font found (Debian: console-data)\n");
    return 2;
  }

  // Declared outside the if below so that the directory lives until main returns. The platform,
  // declared later, is destroyed before it.
  ScratchCopy scratch;
  if (dir.empty()) {
    std::string error;
    if (!scratch.Make(keep, &error)) {
      std::fprintf(stderr, "keltar-script: %s\n", error.c_str());
      return 2;
    }
    dir = scratch.path().string();
  }

  keltar::HeadlessPlatform platform(clock);
  platform.SetDisplayAvailable(display);
  // Stays null until the started callback below stores the machine's address. The screenshots are
  // scheduled before that, which is why they capture this variable by reference.
  keltar::Machine* machine = nullptr;
  int shots_failed = 0;
  for (const auto& e : script->events) {
    if (e.kind == keltar::ScriptEvent::kKey) {
      platform.PressAt(e.at, e.key);
    } else if (e.kind == keltar::ScriptEvent::kShot) {
      // The file name is copied into the callback because it runs after this loop has moved on. A
      // shot that comes due before the machine exists is dropped and not counted as failed.
      platform.At(e.at, [&machine, &shots_failed, file = e.file] {
        if (machine == nullptr) return;
        std::string err;
        // A failed write is reported and counted but does not stop the run, so later shots are
        // still attempted. The count decides the exit status at the end.
        if (!keltar::WriteIndexedPng(file, machine->display.pixels(), 640, 480,
                                     machine->display.palette(), &err)) {
          std::fprintf(stderr, "keltar-script: %s\n", err.c_str());
          ++shots_failed;
        }
      });
    }
  }
  platform.At(script->end, [] { throw ScriptEnd{}; });

  // Remains null without --record, and that null selects the plain run below. Opening the file
  // first means a bad path ends with status 2 before the game starts.
  std::FILE* record_file = nullptr;
  if (!record.empty() && (record_file = std::fopen(record.c_str(), "w")) == nullptr) {
    std::fprintf(stderr, "keltar-script: %s: %s\n", record.c_str(), std::strerror(errno));
    return 2;
  }
  int status = 0;
  bool ended_by_script = false;
  // Only ScriptEnd is caught here; other exceptions pass through. When it is thrown, the
  // assignment to status never completes, so status is still 0 afterwards.
  try {
    const auto started = [&](keltar::Machine& m) { machine = &m; };
    status = record_file ? keltar::RunRecordingKeltar(platform, *font, std::filesystem::path(dir),
                                                      record_file, started, settings)
                         : keltar::RunKeltar(platform, *font, std::filesystem::path(dir), started,
                                             keltar::TheGames(), settings);
  } catch (const ScriptEnd&) {
    ended_by_script = true;
  }
  // Reached both when the game returns and when the script stops it, so the recording is flushed
  // and closed either way.
  if (record_file) std::fclose(record_file);
  for (const auto& t : platform.text_output()) {
    if (t.row > 0) {
      std::printf("text row %d, column %d: %s\n", t.row, t.column,
                  keltar::Cp437ToUtf8(t.cp437).c_str());
    }
  }
  // The game was cut short and has no status of its own, so the result is 0, or 1 if a screenshot
  // could not be written.
  if (ended_by_script) {
    std::printf("script ended at %.3f s; keltar still running\n", platform.Now());
    return shots_failed ? 1 : 0;
  }
  std::printf("keltar ended with status %d at %.3f s\n", status, platform.Now());
  // A failed screenshot outranks the game's own status: if the game returns 3 and one shot failed,
  // the exit status is 1.
  return shots_failed ? 1 : status;
}
