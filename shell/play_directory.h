#pragma once
// Where keltar plays: the directory whose data files it reads and writes,
// where its pictures come from, and how a player's own directory is filled
// from the installed data files.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "display/data_files.h"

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

// What a start needs before it opens its window, found without creating or
// changing anything: where the data files lie and whether the player's
// directory is to be filled (from `installed`). A directory given or found
// plays with its own pictures; the player's own directory reads the
// installed ones. `error` says what is missing (without the program's name)
// when it cannot be played in.
struct PlayPlan {
  DataDirs dirs;
  bool fill = false;
  std::filesystem::path installed;  // where the fill copies from; "" when none was found
  std::string error;
};
PlayPlan PlanPlay(const PlayPlace& place, const std::vector<std::filesystem::path>& candidates);

// Creates dir when missing and copies into it each level and highscore file
// of `installed` that dir does not hold yet (the pictures stay where they
// are installed). A file that is there is never touched, whatever it holds;
// a copy appears whole or not at all. Returns the names copied; false with
// *error set when dir cannot be made or a file cannot be copied.
bool FillPlayDirectory(const std::filesystem::path& dir, const std::filesystem::path& installed,
                       std::vector<std::string>* copied, std::string* error);

}  // namespace keltar
