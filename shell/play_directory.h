#pragma once
// Where keltar plays: the directory whose seven data files it reads and
// writes, and how a player's own directory is filled from the installed
// data files.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace keltar {

// What the choice depends on, gathered by the caller.
struct PlaceFacts {
  std::optional<std::filesystem::path> dir_option;  // --dir
  std::filesystem::path current;                    // the current directory
  bool current_has_picture = false;                 // it holds KEL1PIC1.PQ
  std::string xdg_data_home;                        // $XDG_DATA_HOME, "" when unset
  std::string home;                                 // $HOME, "" when unset
};

struct PlayPlace {
  std::filesystem::path dir;  // empty: no place could be found (no home)
  // The player's own directory: created when missing and given each
  // installed data file that it lacks.
  bool fill = false;
};

// --dir when given; else the current directory when it holds the first
// picture (a run directory); else $XDG_DATA_HOME/keltar, where
// $XDG_DATA_HOME is used only when it is an absolute path and defaults to
// $HOME/.local/share.
PlayPlace ChoosePlayDirectory(const PlaceFacts& facts);

// The first of the candidates that holds the first picture: where the
// installed data files are.
std::optional<std::filesystem::path> FindInstalledData(
    const std::vector<std::filesystem::path>& candidates);

// Creates dir when missing and copies into it each of the seven data files
// of `installed` that dir does not hold yet. A file that is there is never
// touched, whatever it holds; a copy appears whole or not at all. Returns
// the names copied; false with *error set when dir cannot be made or a file
// cannot be copied.
bool FillPlayDirectory(const std::filesystem::path& dir, const std::filesystem::path& installed,
                       std::vector<std::string>* copied, std::string* error);

}  // namespace keltar
