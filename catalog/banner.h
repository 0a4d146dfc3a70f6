// Large letters for the catalog's banners, drawn with the block and shading
// characters of code page 437.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace catalog {

// Six rows: letters five blocks high, each block two columns wide, with a
// shaded shadow one row down and one column to the right. 12 columns a
// letter (11 for the last one, plus its shadow).
std::vector<std::string> LargeBanner(std::string_view word);

// Three rows of half blocks: the same letters at one column a block and two
// blocks a row. 6 columns a letter (5 for the last one).
std::vector<std::string> SmallBanner(std::string_view word);

}  // namespace catalog
