// prototypes: the start-up scene, the hub and the game prototypes.
#include <cstdio>

#include "app/run_options.h"
#include "app/runner.h"

int main(int argc, char** argv) {
  auto parsed = app::ParseCommandLine(argc, argv);
  if (auto* exit = std::get_if<app::CommandLineExit>(&parsed)) {
    std::fputs((exit->message + "\n").c_str(), exit->status == 0 ? stdout : stderr);
    return exit->status;
  }
  return app::Run(std::get<app::RunOptions>(parsed));
}
