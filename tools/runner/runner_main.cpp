// keltar-script: runs the real game on the headless back end from a script of
// keystrokes, virtual waits and screenshots, so that a session can be replayed
// and looked at. Virtual time passes at once, so a long session runs in
// moments.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/console_font.h"
#include "platform/cp437.h"
#include "platform/headless_platform.h"
#include "machine/machine.h"
#include "shell/startup.h"
#include "tools/png_writer.h"
#include "tools/runner/script.h"

namespace {

struct ScriptEnd {};

void Usage() {
  std::fprintf(stderr,
               "usage: keltar-script [--dir DIR] [--no-display] [--clock SECONDS] SCRIPT\n"
               "  Runs keltar headless in DIR (default: the current directory) from SCRIPT:\n"
               "    key NAME...    keys by name: Up Down Left Right Enter Esc Space Backspace\n"
               "                   Tab Home End PageUp PageDown Insert Delete F1..F12, or one\n"
               "                   character (a, P, 7, ...); 0.05 s apart\n"
               "    type TEXT      the characters of TEXT, 0.05 s apart\n"
               "    wait SECONDS   virtual time passes\n"
               "    shot FILE.png  screenshot of the visible screen, through the palette\n"
               "    end            stop here (default: one second after the last line)\n"
               "  --no-display     act as if no picture mode were available\n"
               "  --clock SECONDS  time of day at the start (default 43200, noon)\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = ".", script_path;
  double clock = 43200;
  bool display = true;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--dir" && i + 1 < argc) {
      dir = argv[++i];
    } else if (a == "--clock" && i + 1 < argc) {
      clock = std::atof(argv[++i]);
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
  if (script_path.empty()) {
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

  keltar::HeadlessPlatform platform(clock);
  platform.SetDisplayAvailable(display);
  keltar::Machine* machine = nullptr;
  int shots_failed = 0;
  for (const auto& e : script->events) {
    if (e.kind == keltar::ScriptEvent::kKey) {
      platform.PressAt(e.at, e.key);
    } else if (e.kind == keltar::ScriptEvent::kShot) {
      platform.At(e.at, [&machine, &shots_failed, file = e.file] {
        if (machine == nullptr) return;
        std::string err;
        if (!keltar::WriteIndexedPng(file, machine->display.pixels(), 640, 480,
                                     machine->display.palette(), &err)) {
          std::fprintf(stderr, "keltar-script: %s\n", err.c_str());
          ++shots_failed;
        }
      });
    }
  }
  platform.At(script->end, [] { throw ScriptEnd{}; });

  int status = 0;
  bool ended_by_script = false;
  try {
    status = keltar::RunKeltar(platform, *font, dir, [&](keltar::Machine& m) { machine = &m; });
  } catch (const ScriptEnd&) {
    ended_by_script = true;
  }
  for (const auto& t : platform.text_output()) {
    if (t.row > 0) {
      std::printf("text row %d, column %d: %s\n", t.row, t.column,
                  keltar::Cp437ToUtf8(t.cp437).c_str());
    }
  }
  if (ended_by_script) {
    std::printf("script ended at %.3f s; keltar still running\n", platform.Now());
    return shots_failed ? 1 : 0;
  }
  std::printf("keltar ended with status %d at %.3f s\n", status, platform.Now());
  return shots_failed ? 1 : status;
}
