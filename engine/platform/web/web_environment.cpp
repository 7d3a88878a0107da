// The page's environment: it always has a display (its canvas), its data folder is the one the page mounts on
// IndexedDB before main runs (page.js), and there is no headless page.
#include "engine/platform/desktop_environment.h"

namespace engine {

bool HasDisplay() { return true; }

std::filesystem::path DefaultDataDir() { return "/data"; }

void UseHeadlessDrivers() {}

bool RunsInBrowser() { return true; }

}  // namespace engine
