#include "shell/startup.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "machine/machine.h"
#include "platform/program_exit.h"
#include "services/error_handling.h"
#include "services/services.h"
#include "services/texts.h"
#include "shell/main_menu.h"
#include "shell/menu_setup.h"

namespace keltar {

int RunKeltar(Platform& platform, const Font& font, const DataDirs& directory,
              const std::function<void(Machine&)>& started, GameEntries games,
              const RunSettings& settings) {
  // A file-size limit makes a save fail with EFBIG and end through DISK
  // ERROR, instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
  // The machine holds the working tables, display memory and the data files.
  auto m = std::make_unique<Machine>(platform, font, directory);
  m->settings = settings;
  if (started) started(*m);
  Services services(*m);
  m->SeedRandom();
  // After the screen's message, one line for logs: the file and the reason.
  std::string failure;
  try {
    try {
      if (!platform.OpenDisplay()) {
        platform.ClearTextScreen();
        platform.WriteText(13, 25, TextsFor(m->settings.language).no_display);
        return 1;
      }
      m->display.ClearScreen();
      m->display.BlackPalette();
      MainMenu menu(*m, services, CreditLine(m->settings.language), std::move(games));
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
