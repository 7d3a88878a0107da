#pragma once
// The app options of a headline benchmark: the app as a player runs it,
// whose log lines are written out (here to no console) and not kept. The
// test app keeps a copy of every line for its tests to read, and those
// copies would count as allocations of the game's frames.
#include "engine/runtime/app.h"
#include "tests/support/test_app.h"

namespace bench_support {

inline engine::AppOptions PlayerOptions() {
  engine::AppOptions options = test_support::QuietOptions();
  options.captureLog = false;
  return options;
}

}  // namespace bench_support
