#pragma once
// What the command line of `prototypes` asks for.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace app {

struct RunOptions {
  std::string scene;  // a scene name or build index; empty: build index 0
  bool listScenes = false;
  bool headless = false;
  std::optional<long> frames;  // stop after this many frames
  std::optional<float> frameTime;  // fixed frame time; headless default 1/60
  std::uint32_t seed = 0;
  int width = 1080;
  int height = 1920;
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
};

// Exit status and message of a command line that cannot run: `message` is
// one line for bad values; for --help it is the whole usage text and status 0.
struct CommandLineExit {
  int status;
  std::string message;
};

// Parses argv; returns the options, or how to exit.
std::variant<RunOptions, CommandLineExit> ParseCommandLine(int argc, char** argv);

}  // namespace app
