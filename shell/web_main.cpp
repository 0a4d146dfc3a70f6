// keltar in a web page: the data files and the console font come in the
// package (/data, /font); the player plays in /keltar, kept in the
// browser's IndexedDB, so levels and highscores survive a reload (every save
// flushes its file, which writes the folder back to IndexedDB, and a failed
// write back is a failed save). When the program ends the page shows a
// closing screen instead of a dead canvas.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <string>

#include "platform/console_font.h"
#include "platform/program_exit.h"
#include "platform/web_platform.h"
#include "shell/play_directory.h"
#include "shell/startup.h"

// clang-format off
// Mounts the player's folder and reads it back from IndexedDB; 0 when it is
// kept there, 1 when the browser keeps nothing (it then lasts as long as
// the page).
EM_JS(int, keltar_web_mount, (const char* dir), {
  // The wasm side calls this again when it wakes: only the inside runs once.
  return Asyncify.handleSleep(function(wakeUp) {
    var path = UTF8ToString(dir);
    try {
      FS.mkdir(path);
      FS.mount(IDBFS, {}, path);
    } catch (e) {
      wakeUp(1);
      return;
    }
    FS.syncfs(true, function(err) {
      if (!err) {
        wakeUp(0);
        return;
      }
      FS.unmount(path);
      wakeUp(1);
    });
  });
});

EM_JS(void, keltar_web_closing, (int status, const char* text), {
  if (Module.keltarClosing) Module.keltarClosing(status, UTF8ToString(text));
});
// clang-format on

namespace {

constexpr const char* kPlayDir = "/keltar";

int Run(keltar::WebPlatform& platform) {
  const bool kept = keltar_web_mount(kPlayDir) == 0;
  if (!kept) std::fprintf(stderr, "keltar: the browser keeps no files; nothing is saved\n");
  std::string error;
  if (!keltar::FillPlayDirectory(kPlayDir, "/data", nullptr, &error)) {
    std::fprintf(stderr, "keltar: %s\n", error.c_str());
    return 1;
  }
  std::string font_error;
  const auto font = keltar::LoadFontFile("/font/default8x16.psf", &font_error);
  if (!font) {
    std::fprintf(stderr, "keltar: %s\n", font_error.c_str());
    return 1;
  }
  // The pictures are only read: they stay in the package.
  return keltar::RunKeltar(platform, *font, keltar::DataDirs(kPlayDir, "/data"));
}

}  // namespace

int main() {
  keltar::WebPlatform platform;
  int status = 1;
  try {
    status = Run(platform);
  } catch (const keltar::ProgramExit& exit) {
    status = exit.status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "keltar: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "keltar: an unexpected failure\n");
  }
  std::string text;
  for (const auto& line : platform.TextLines()) text += line + "\n";
  keltar_web_closing(status, text.c_str());
  return status;
}
