// keltar: the game program. It plays in a directory of seven data files:
// the one given with --dir, the current one when it holds the pictures, or
// the player's own under $XDG_DATA_HOME, which holds the level and highscore
// files (filled from the installed ones) and reads the installed pictures.
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "display/data_files.h"
#include "platform/console_font.h"
#include "platform/headless_platform.h"
#include "platform/program_exit.h"
#include "platform/sdl_platform.h"
#include "shell/command_line.h"
#include "shell/play_directory.h"
#include "shell/recorded_run.h"
#include "shell/settings.h"
#include "shell/startup.h"

namespace {

namespace fs = std::filesystem;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Where the installed data files may be: beside the program as installed
// (bin/../share/keltar, whatever the prefix), then the place this build
// installs to.
std::vector<fs::path> InstalledDataCandidates() {
  std::vector<fs::path> c;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) c.push_back((self.parent_path() / KELTAR_DATA_FROM_BIN).lexically_normal());
  c.push_back(KELTAR_DATA_DIR);
  return c;
}

// Where to play, checked before anything is created; fill tells whether
// the player's directory is to be filled once the window is open.
keltar::PlayPlan PlanPlay(const keltar::CommandLine& command) {
  keltar::PlaceFacts facts;
  if (command.dir) facts.dir_option = *command.dir;
  std::error_code ec;
  facts.current = fs::current_path(ec);
  facts.current_has_picture = fs::is_regular_file(keltar::DataFile(1).name, ec);
  facts.xdg_data_home = Env("XDG_DATA_HOME");
  facts.home = Env("HOME");
  return keltar::PlanPlay(keltar::ChoosePlayDirectory(facts), InstalledDataCandidates());
}

bool FillPlayersDirectory(const keltar::PlayPlan& plan) {
  std::string error;
  if (keltar::FillPlayDirectory(plan.dirs.files, plan.installed, nullptr, &error)) return true;
  std::fprintf(stderr, "keltar: %s\n", error.c_str());
  return false;
}

// keltar --play FILE: the recording replayed in a scratch copy of the play
// directory's data files, in a window or headless.
int Replay(const keltar::CommandLine& command, const keltar::DataDirs& dir,
           const keltar::Font& font) {
  const std::string& file = *command.play;
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) {
    std::fprintf(stderr, "keltar: %s: %s\n", file.c_str(), std::strerror(errno));
    return 1;
  }
  std::string text;
  char buf[65536];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) text.append(buf, n);
  std::fclose(in);
  std::string error;
  const auto recording = keltar::ParseRecording(text, &error);
  if (!recording) {
    std::fprintf(stderr, "keltar: %s: %s\n", file.c_str(), error.c_str());
    return 1;
  }
  const std::string difference = keltar::HeaderDifference(*recording, dir);
  if (!difference.empty()) {
    if (!command.force) {
      std::fprintf(stderr, "keltar: %s: %s (--force replays it anyway)\n", file.c_str(),
                   difference.c_str());
      return 1;
    }
    std::fprintf(stderr, "keltar: %s: %s; replaying it anyway\n", file.c_str(), difference.c_str());
  }
  keltar::ScratchDataCopy scratch;
  if (!scratch.Make(dir, &error, &*recording)) {
    std::fprintf(stderr, "keltar: %s\n", error.c_str());
    return 1;
  }
  keltar::ReplayOutcome outcome;
  if (command.headless) {
    keltar::HeadlessPlatform platform;
    outcome = keltar::ReplayKeltar(platform, font, scratch.path(), *recording);
  } else {
    keltar::SdlPlatform platform(
        {.scale = command.scale, .fullscreen = command.fullscreen, .mute = command.mute});
    outcome = keltar::ReplayKeltar(platform, font, scratch.path(), *recording);
    if (!platform.DisplayError().empty()) {
      std::fprintf(stderr, "keltar: no display: %s\n", platform.DisplayError().c_str());
      return 1;
    }
  }
  if (command.screens) {
    for (const auto& screen : outcome.screens) {
      std::printf("screen %lld %08" PRIx32 "\n", screen.poll, screen.crc);
    }
  }
  std::printf("%s\n", keltar::OutcomeLine(outcome).c_str());
  if (!outcome.divergence.empty()) {
    std::fprintf(stderr, "keltar: %s: the replay left the recording: %s\n", file.c_str(),
                 outcome.divergence.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

namespace {

int RunProgram(int argc, char** argv) {
  using Action = keltar::CommandLine::Action;
  const keltar::CommandLine command =
      keltar::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (command.action) {
    case Action::kHelp:
      std::fputs(keltar::UsageText().c_str(), stdout);
      return 0;
    case Action::kVersion:
      std::printf("keltar %s\n", KELTAR_VERSION);
      return 0;
    case Action::kUsageError:
      std::fprintf(stderr, "keltar: %s\ntry keltar --help\n", command.error.c_str());
      return 2;
    case Action::kRun:
      break;
  }
  const keltar::ConfigSettings config =
      keltar::ReadConfig(keltar::ConfigPath(Env("XDG_CONFIG_HOME"), Env("HOME")));
  for (const std::string& warning : config.warnings) {
    std::fprintf(stderr, "keltar: %s\n", warning.c_str());
  }
  const keltar::PlayerSettings settings = keltar::CombineSettings(
      command, config, keltar::LanguageOfLocale(Env("LC_ALL"), Env("LC_MESSAGES"), Env("LANG")));

  const keltar::PlayPlan plan = PlanPlay(command);
  if (!plan.error.empty()) {
    std::fprintf(stderr, "keltar: %s\n", plan.error.c_str());
    return 1;
  }

  auto font = keltar::LoadConsoleFont();
  if (!font) {
    std::fprintf(stderr, "keltar: no 8 x 16 console font found; looked in:\n");
    for (const auto& p : keltar::DefaultFontPaths()) std::fprintf(stderr, "  %s\n", p.c_str());
    std::fprintf(stderr, "(Debian: apt-get install console-data)\n");
    return 1;
  }
  if (command.play) {
    // A replay plays with the files a start would have, in a copy of them.
    if (plan.fill && !FillPlayersDirectory(plan)) return 1;
    return Replay(command, plan.dirs, *font);
  }
  keltar::SdlPlatform platform({.scale = settings.scale,
                                .fullscreen = settings.fullscreen,
                                .mute = settings.mute,
                                .hold_when_unfocused = settings.hold_when_unfocused});
  // The player's directory is made and filled only once there is a window:
  // a start that cannot play leaves nothing behind.
  if (plan.fill && platform.OpenDisplay() && !FillPlayersDirectory(plan)) return 1;
  int status = 0;
  if (command.record) {
    status = keltar::RecordKeltar(platform, *font, plan.dirs, *command.record, settings.run);
  } else {
    status = keltar::RunKeltar(platform, *font, plan.dirs, {}, keltar::TheGames(), settings.run);
  }
  if (!platform.DisplayError().empty()) {
    std::fprintf(stderr, "keltar: no display: %s\n", platform.DisplayError().c_str());
  }
  return status;
}

// A failure that no part of the program handled ends it with one line that
// names it and status 1, never with an abort: the data files are whole at
// any moment, so nothing is lost by ending here.
void ReportAndEnd(std::exception_ptr failure) {
  const char* what = "an unexpected failure";
  std::string text;
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    what = "out of memory";
  } catch (const std::exception& e) {
    text = e.what();
    what = text.c_str();
  } catch (...) {
  }
  std::fprintf(stderr, "keltar: %s\n", what);
  std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
  // Also a failure thrown where it cannot be caught (a destructor, a
  // callback from a library).
  std::set_terminate([] {
    ReportAndEnd(std::current_exception());
    std::_Exit(1);
  });
  try {
    return RunProgram(argc, argv);
  } catch (const keltar::ProgramExit& exit) {
    return exit.status;
  } catch (...) {
    ReportAndEnd(std::current_exception());
    return 1;
  }
}
