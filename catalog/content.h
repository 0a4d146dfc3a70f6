// The built-in catalog of Torvax Software and the viewer's fixed texts, all
// in CP437.
#pragma once

#include <array>
#include <string_view>

#include "document.h"

namespace catalog {

inline constexpr int kRegionCount = 6;
inline constexpr int kRegionNameWidth = 50;

// Row 1 of the screen: maker, catalog and edition, 79 characters.
std::string_view TitleLine();
// Row 24: how to scroll, leave and print, 79 characters.
std::string_view HelpLine();
// Shown on row 24 instead of the help line when the printer test fails.
std::string_view PrinterNotReadyLine();
// The names in the region menu, one leading blank each, not yet padded to
// kRegionNameWidth.
const std::array<std::string_view, kRegionCount>& RegionNames();

// Appends the whole catalog to the document, with one region per name.
void BuildCatalog(Document& document);

}  // namespace catalog
