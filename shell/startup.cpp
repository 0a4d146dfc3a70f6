#include "shell/startup.h"

#include <memory>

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

int RunKeltar(Platform& platform, const Font& font, const std::filesystem::path& directory,
              const std::function<void(Machine&)>& started, GameEntries games) {
  // The machine holds the working tables, display memory and the data files.
  auto m = std::make_unique<Machine>(platform, font, directory);
  if (started) started(*m);
  Services services(*m);
  m->SeedRandom();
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
      EndWithMissingPicture(*m, missing);
    } catch (const DiskError&) {
      EndWithDiskError(*m, services);
    }
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
}

}  // namespace keltar
