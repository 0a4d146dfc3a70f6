// keltar in a web page: the data files and the console font come in the
// package (/data, /font); the player plays in /keltar, kept in the
// browser's IndexedDB, so levels and highscores survive a reload (every save
// flushes its file, which writes the folder back to IndexedDB, and a failed
// write back is a failed save). The language is the one the address asks
// for (?lang=de or ?lang=en, kept for the next visits), else the one kept,
// else the browser's. When the program ends the page shows a closing screen
// instead of a dead canvas.
#include <emscripten.h>
#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

#include "platform/console_font.h"
#include "platform/program_exit.h"
#include "platform/web_platform.h"
#include "shell/play_directory.h"
#include "shell/settings.h"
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

// Writes the folder of the open file fd back to IndexedDB in one
// transaction, which the browser keeps whole or not at all: 0 when it is
// kept, 1 when it is not (the store refused a file, the quota is full, the
// database is gone); what IndexedDB held before stays then. Files outside
// the kept folder have nothing to write back.
EM_JS(int, keltar_web_persist, (int fd), {
  var stream = FS.getStream(fd);
  var mount = stream && stream.node.mount;
  if (!mount || mount.type !== IDBFS) return 0;
  return Asyncify.handleSleep(function(wakeUp) {
    var settled = false;
    var finish = function(result) {
      if (settled) return;
      settled = true;
      wakeUp(result);
    };
    IDBFS.getLocalSet(mount, function(err, local) {
      if (err) return finish(1);
      IDBFS.getDB(mount.mountpoint, function(err, db) {
        if (err) return finish(1);
        var tx = null;
        try {
          tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
          tx.oncomplete = function() { finish(0); };
          tx.onabort = function() { finish(1); };
          var store = tx.objectStore(IDBFS.DB_STORE_NAME);
          var paths = Object.keys(local.entries).sort();
          paths.forEach(function(path) {
            IDBFS.loadLocalEntry(path, function(err, entry) {
              if (err) throw err;
              store.put(entry, path);
            });
          });
          // What the folder no longer holds (a save's temporary file after
          // its rename) leaves the store too.
          var kept = store.getAllKeys();
          kept.onsuccess = function() {
            kept.result.forEach(function(key) {
              if (!(key in local.entries)) store.delete(key);
            });
          };
        } catch (e) {
          try {
            if (tx) tx.abort();
          } catch (ignored) {
          }
          finish(1);
        }
      });
    });
  });
});

// The language the address asks for (?lang=...), the one kept from an
// earlier visit, and the browser's first one (de-DE), each empty when there
// is none.
EM_JS(void, keltar_web_languages, (char* asked, char* kept, char* browser, int size), {
  var m = /[?&]lang=([^&#]*)/.exec(location.search);
  var name = "";
  try {
    name = m ? decodeURIComponent(m[1]) : "";
  } catch (e) {
    name = m[1];
  }
  var old = "";
  try {
    old = localStorage.getItem("keltar.language") || "";
  } catch (e) {
  }
  stringToUTF8(name, asked, size);
  stringToUTF8(old, kept, size);
  stringToUTF8(navigator.language || "", browser, size);
});

// Keeps the language for the next visits, in the browser's storage for the
// page; a browser that keeps nothing forgets it.
EM_JS(void, keltar_web_keep_language, (const char* name), {
  try {
    localStorage.setItem("keltar.language", UTF8ToString(name));
  } catch (e) {
  }
});

EM_JS(void, keltar_web_closing, (int status, const char* text), {
  if (Module.keltarClosing) Module.keltarClosing(status, UTF8ToString(text));
});
// clang-format on

// A flush of a file in the player's folder is done when IndexedDB holds the
// folder; a write back that fails is an error of the disk.
extern "C" int fsync(int fd) {
  if (keltar_web_persist(fd) == 0) return 0;
  errno = EIO;
  return -1;
}

namespace {

constexpr const char* kPlayDir = "/keltar";

// The language this visit plays in: the one the address asks for, which is
// kept for the next visits, else the one kept, else the browser's.
keltar::RunSettings ChooseSettings() {
  char asked[64] = {}, kept[64] = {}, browser[64] = {};
  keltar_web_languages(asked, kept, browser, sizeof asked);
  const auto wanted = keltar::ParseLanguage(asked);
  if (asked[0] != 0 && !wanted) std::fprintf(stderr, "keltar: lang=%s is not de or en\n", asked);
  if (wanted) keltar_web_keep_language(*wanted == keltar::Language::kEnglish ? "en" : "de");
  // A browser's language is a tag such as de-DE; a locale's is de_DE.
  std::string locale = browser;
  std::replace(locale.begin(), locale.end(), '-', '_');
  keltar::RunSettings settings;
  settings.language = wanted.value_or(
      keltar::ParseLanguage(kept).value_or(keltar::LanguageOfLocale("", "", locale)));
  return settings;
}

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
  return keltar::RunKeltar(platform, *font, keltar::DataDirs(kPlayDir, "/data"), {},
                           keltar::TheGames(), ChooseSettings());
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
