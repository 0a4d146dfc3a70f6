/*
 * Turns the program's arguments into one CommandLine and holds the text that explains them.
 * ParseCommandLine walks the list once, and options that carry a value go through ValueOf, which
 * may advance the walk's index. Mistakes don't stop the walk: the first one is kept as the error.
 * Rules about combinations are checked after the walk, and help and version are settled last so
 * that they override any mistake.
 */
#include "shell/command_line.h"

#include <charconv>

#include "shell/settings.h"

namespace keltar {

namespace {

// "--name=value" or "--name value": the value, with i moved past it.
std::optional<std::string> ValueOf(const std::string& name, const std::vector<std::string>& args,
                                   std::size_t& i) {
  const std::string& arg = args[i];
  // The size test comes first so that arg[name.size()] is a real character. "--dir=" passes with
  // an empty value, which is not the same as no value.
  if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 &&
      arg[name.size()] == '=') {
    return arg.substr(name.size() + 1);
  }
  if (arg != name || i + 1 >= args.size()) return std::nullopt;
  // The index stops on the value itself, and the caller's ++i then steps past it. The next
  // argument is taken whatever it looks like, so "--dir --mute" names a directory "--mute".
  return args[++i];
}

bool StartsWith(const std::string& s, const std::string& prefix) {
  // compare clamps the length to what s holds, so an s shorter than the prefix just compares
  // unequal.
  return s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine c;
  const auto fail = [&c](std::string why) {
    // Tests the action before the next line changes it, so the first mistake keeps its message and
    // later ones are dropped.
    if (c.action != CommandLine::Action::kUsageError) c.error = std::move(why);
    c.action = CommandLine::Action::kUsageError;
  };
  // Kept apart from c.action, because a later fail would overwrite a choice stored there.
  bool help = false, version = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else if (arg == "--fullscreen") {
      c.fullscreen = true;
    } else if (arg == "--mute") {
      c.mute = true;
    } else if (arg == "--headless") {
      c.headless = true;
    } else if (arg == "--force") {
      c.force = true;
    } else if (arg == "--screens") {
      c.screens = true;
    } else if (arg == "--record" || StartsWith(arg, "--record=") || arg == "--play" ||
               StartsWith(arg, "--play=")) {
      // The branch lets in only the two names, bare or with "=", so this prefix is enough to tell
      // them apart.
      const bool record = StartsWith(arg, "--record");
      const auto v = ValueOf(record ? "--record" : "--play", args, i);
      if (!v || v->empty()) {
        fail(std::string(record ? "--record" : "--play") + " needs a file");
      } else {
        (record ? c.record : c.play) = *v;
      }
    } else if (arg == "--dir" || StartsWith(arg, "--dir=")) {
      const auto v = ValueOf("--dir", args, i);
      if (!v || v->empty()) {
        fail("--dir needs a directory");
      } else {
        c.dir = *v;
      }
    } else if (arg == "--lang" || StartsWith(arg, "--lang=")) {
      const auto v = ValueOf("--lang", args, i);
      // A missing value and an unrecognised one both end as nullopt, so one test covers them.
      const auto language = v ? ParseLanguage(*v) : std::nullopt;
      if (!language) {
        fail("--lang needs de or en");
      } else {
        c.language = language;
      }
    } else if (arg == "--scale" || StartsWith(arg, "--scale=")) {
      const auto v = ValueOf("--scale", args, i);
      int n = 0;
      const char* end = v ? v->data() + v->size() : nullptr;
      // The end test refuses "2x", where parsing stops at the x. A number too large for int leaves
      // n at 0, which n < 1 refuses. An explicit 0 is refused too, since 0 in c.scale stands for
      // no choice.
      if (!v || v->empty() || std::from_chars(v->data(), end, n).ptr != end || n < 1 ||
          n > kMaxScale) {
        fail("--scale needs a whole number from 1 to " + std::to_string(kMaxScale));
      } else {
        c.scale = n;
      }
    } else {
      fail("unknown argument '" + arg + "'");
    }
  }
  if (c.record && c.play) fail("--record and --play cannot go together");
  // Checked after the loop, so "--headless --play f" and the reverse order are equal. If --play
  // lacked its file, that earlier message stays.
  if ((c.headless || c.force || c.screens) && !c.play) {
    fail("--headless, --screens and --force go with --play FILE");
  }
  if (help) {
    c.action = CommandLine::Action::kHelp;
  } else if (version) {
    c.action = CommandLine::Action::kVersion;
  }
  return c;
}

std::string UsageText() {
  // The literals are split around kMaxScale so that the limit shown is the one the parser
  // enforces.
  return "usage: keltar [--dir DIR] [--fullscreen] [--scale N] [--mute] [--lang de|en]\n"
         "              [--record FILE]\n"
         "       keltar [--dir DIR] --play FILE [--headless] [--screens] [--force]\n"
         "       keltar --help | --version\n"
         "\n"
         "Three action-puzzle games for the keyboard or a game controller:\n"
         "KELTAR-BALL, KELTAR-COBRA and KELTAR-DIA.\n"
         "\n"
         "  --dir DIR     play in DIR, which holds the pictures, levels and highscores\n"
         "  --fullscreen  start in full screen (Alt+Enter switches back and forth)\n"
         "  --scale N     a window of N times 640 x 480 (1 to " +
         std::to_string(kMaxScale) +
         ")\n"
         "  --mute        no sound; the games keep their pace\n"
         "  --lang de|en  German or English instruction pages and messages (without\n"
         "                it: German for a German, C or POSIX locale, else English)\n"
         "  --record FILE write the whole run to FILE (keys, the seed, the data files)\n"
         "  --play FILE   replay a recorded run in a window at its pace (Esc ends it)\n"
         "                and print what it ended with\n"
         "  --headless    with --play: replay without a window, as fast as it runs\n"
         "  --screens     with --play: print the screen's CRC-32 at each recorded key\n"
         "  --force       with --play: replay even what was recorded with other data\n"
         "                files or other rules\n"
         "  --help        this text\n"
         "  --version     the version\n"
         "\n"
         "Without --dir keltar plays in the current directory when it holds\n"
         "KEL1PIC1.PQ, else in $XDG_DATA_HOME/keltar (~/.local/share/keltar), which\n"
         "the first start fills with the installed data files; later starts add\n"
         "only files that are missing there, so highscores and edited levels stay.\n"
         "\n"
         "Settings are read from $XDG_CONFIG_HOME/keltar/keltar.conf\n"
         "(~/.config/keltar/keltar.conf), lines of key = value, # for comments;\n"
         "the command line wins over them:\n"
         "  scale = 1.." +
         std::to_string(kMaxScale) +
         "         fullscreen = yes|no   mute = yes|no\n"
         "  language = de|en     tempo = 1..9 (the tempo at start)\n"
         "  hold_when_unfocused = yes|no (the game holds while its window is away)\n"
         "\n"
         "PrintScreen or F12 saves a PNG of the screen in $XDG_PICTURES_DIR\n"
         "(~/Pictures). Alt+Enter switches between a window and full screen.\n";
}

}  // namespace keltar
