#pragma once
// The seven data files of the game and the review pictures.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace keltar::datagen {

struct DataFile {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// The seven files in the order of the game's data-file numbers 1..7. The
// same bytes on every run.
std::vector<DataFile> BuildDataFiles();

// Writes the seven files into dir (which must exist).
bool WriteDataFiles(const std::filesystem::path& dir, std::string* error);

// Writes PNGs of both pictures (also enlarged, for looking at the pieces)
// and of every round's layout into dir (which must exist).
bool WriteReviewPictures(const std::filesystem::path& dir, std::string* error);

}  // namespace keltar::datagen
