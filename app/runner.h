#pragma once
// Runs the app for a parsed command line: sets up the app context and the
// build list, loads the first scene and hands the frames to the platform
// (the desktop runs them in a loop, a browser per animation frame).
#include "app/run_options.h"

namespace app {

// Returns the process exit status.
int Run(const RunOptions& options);

}  // namespace app
