#pragma once
// What the command line of `prototypes` asks for.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace app {

// The most frames a run, a screenshot or an input script may name: 1e9 frames is
// over six months at 60 frames a second, and no count near the limits of long.
constexpr long kMaxFrames = 1'000'000'000;

struct RunOptions {
  std::string scene;  // a scene name or build index; empty: build index 0
  bool listScenes = false;
  std::optional<std::string> listTypes;  // empty string: every type; else the one to describe
  bool headless = false;
  std::optional<long> frames;         // stop after this many frames
  std::optional<float> frameTime;     // fixed frame time; headless default 1/60
  std::optional<std::uint32_t> seed;  // none: fixed in headless runs, from the clock in a window
  int width = 1080;
  int height = 1920;
  bool sizeAsked = false;  // --size was given (a replayed recording brings its own otherwise)
  std::filesystem::path inputScript;
  std::filesystem::path screenshot;
  std::optional<long> screenshotAt;
  std::optional<long> screenshotEvery;
  std::filesystem::path dataDir;
  std::filesystem::path assetsDir;  // empty: the assets folder of the source tree
  std::filesystem::path report;
  std::string locale;
  std::string timezone;
  std::optional<float> offlineFor;
  std::filesystem::path record;  // write the session's input and frame times here
  std::filesystem::path trace;   // write every frame's phases here as Trace Event JSON
  std::optional<bool> watch;     // live reload; none: on in a window, off headless
  bool overlay = false;          // show the debug overlay from the first frame (F1 toggles it in a window)
};

// Exit status and message of a command line that cannot run: `message` is
// one line for bad values; for --help it is the whole usage text and status 0.
struct CommandLineExit {
  int status;
  std::string message;
};

// Parses argv; returns the options, or how to exit.
std::variant<RunOptions, CommandLineExit> ParseCommandLine(int argc, char** argv);

// The seed of the random generator: the one asked for; else 0 headless, so
// runs repeat, and in a window one taken from `clockTicks`, so each launch
// deals a new game.
std::uint32_t RunSeed(const std::optional<std::uint32_t>& asked, bool headless, std::uint64_t clockTicks);

}  // namespace app
