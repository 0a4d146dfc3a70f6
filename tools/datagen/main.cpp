// keltar-datagen: writes the seven data files of the game.
//
//   keltar-datagen DIR              the data files into DIR
//   keltar-datagen DIR --review R   also PNGs of the pictures and rounds into R
//   keltar-datagen --icons DIR      the program's icons at every size into DIR
//   keltar-datagen DIR --force      even over level and highscore files in DIR
//
// Level and highscore files already in DIR are a player's: without --force
// nothing is written when one is there.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/datagen/data_set.h"
#include "tools/datagen/icons.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--icons") {
    std::error_code ec;
    std::filesystem::create_directories(argv[2], ec);
    std::string error;
    if (!keltar::datagen::WriteIcons(argv[2], &error)) {
      std::fprintf(stderr, "keltar-datagen: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  std::string out, review;
  bool force = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--review" && i + 1 < argc) {
      review = argv[++i];
    } else if (arg == "--force") {
      force = true;
    } else if (out.empty() && arg[0] != '-') {
      out = arg;
    } else {
      out.clear();
      break;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: keltar-datagen DIR [--review PNGDIR] [--force]\n");
    return 2;
  }
  for (const char* name :
       {"KELTA1-B.PQ", "KELTA1-C.PQ", "BALLSCR.PQ", "COBRASCR.PQ", "DIASCR.PQ"}) {
    const std::filesystem::path file = std::filesystem::path(out) / name;
    std::error_code ec;
    if (!force &&
        std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found) {
      std::fprintf(stderr,
                   "keltar-datagen: %s exists and may hold a player's levels or highscores; "
                   "nothing written (--force overwrites it)\n",
                   file.c_str());
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (!review.empty()) std::filesystem::create_directories(review, ec);
  std::string error;
  if (!keltar::datagen::WriteDataFiles(out, &error) ||
      (!review.empty() && !keltar::datagen::WriteReviewPictures(review, &error))) {
    std::fprintf(stderr, "keltar-datagen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
