// keltar: the game program. It reads and writes its data files in the
// current directory.
#include <cstdio>

#include "platform/console_font.h"
#include "platform/sdl_platform.h"
#include "shell/startup.h"

int main() {
  auto font = keltar::LoadConsoleFont();
  if (!font) {
    std::fprintf(stderr, "keltar: no 8 x 16 console font found; looked in:\n");
    for (const auto& p : keltar::DefaultFontPaths()) std::fprintf(stderr, "  %s\n", p.c_str());
    std::fprintf(stderr, "(Debian: apt-get install console-data)\n");
    return 1;
  }
  keltar::SdlPlatform platform;
  return keltar::RunKeltar(platform, *font, ".");
}
