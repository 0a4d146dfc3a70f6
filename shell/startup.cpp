#include "shell/startup.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "machine/machine.h"
#include "platform/program_exit.h"
#include "services/error_handling.h"
#include "services/services.h"
#include "shell/main_menu.h"
#include "shell/menu_setup.h"

namespace keltar {

namespace {
// "KELTAR I LÄUFT NUR MIT VGA-KARTE" in code page 437.
constexpr const char* kNoDisplay =
    "KELTAR I L\x8E"
    "UFT NUR MIT VGA-KARTE";
}  // namespace

int RunKeltar(Platform& platform, const Font& font, const DataDirs& directory,
              const std::function<void(Machine&)>& started, GameEntries games) {
  // A file-size limit makes a save fail with EFBIG and end through DISK
  // ERROR, instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
  // The machine holds the working tables, display memory and the data files.
  auto m = std::make_unique<Machine>(platform, font, directory);
  if (started) started(*m);
  Services services(*m);
  m->SeedRandom();
  // After the screen's message, one line for logs: the file and the reason.
  std::string failure;
  try {
    try {
      if (!platform.OpenDisplay()) {
        platform.ClearTextScreen();
        platform.WriteText(13, 25, kNoDisplay);
        return 1;
      }
      m->display.ClearScreen();
      m->display.BlackPalette();
      MainMenu menu(*m, services, CreditLine(), std::move(games));
      menu.Run();
    } catch (const PictureMissing& missing) {
      failure = missing.file + ": " + missing.reason;
      EndWithMissingPicture(*m, missing);
    } catch (const DiskError& e) {
      failure = e.file + ": " + e.reason;
      EndWithDiskError(*m, services);
    }
  } catch (const ProgramExit& exit) {
    if (!failure.empty()) std::fprintf(stderr, "keltar: %s\n", failure.c_str());
    return exit.status;
  }
}

}  // namespace keltar
