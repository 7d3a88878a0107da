// prototypes: the start-up scene, the hub and the game prototypes.
#include <cstdio>

#include "app/run_options.h"
#include "app/runner.h"
#include "app/type_listing.h"
#include "engine/diagnostics/heap_counter.h"
#include "engine/platform/allocation_counter/allocation_counter.h"

int main(int argc, char** argv) {
  // The program counts its heap allocations, so the overlay and traces can show them per frame and phase.
  engine::SetHeapAllocationCounter(&engine::Allocations);
  auto parsed = app::ParseCommandLine(argc, argv);
  if (auto* exit = std::get_if<app::CommandLineExit>(&parsed)) {
    std::fputs((exit->message + "\n").c_str(), exit->status == 0 ? stdout : stderr);
    return exit->status;
  }
  const auto& options = std::get<app::RunOptions>(parsed);
  if (options.listTypes) return app::ListTypes(*options.listTypes);
  return app::Run(options);
}
