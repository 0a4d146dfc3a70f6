#pragma once
// The console font every benchmark that runs keltar needs, with the message
// when there is none.
#include <cstdio>
#include <optional>

#include "platform/console_font.h"

namespace keltar::bench {

inline std::optional<Font> BenchFont(const char* name) {
  auto font = LoadConsoleFont();
  if (!font) std::fprintf(stderr, "%s: no 8 x 16 console font found\n", name);
  return font;
}

}  // namespace keltar::bench
