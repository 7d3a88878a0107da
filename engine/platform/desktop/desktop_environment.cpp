/*
 * Answers mostly from environment variables, read again on each call; a display or folder variable
 * that is set but empty counts as unset.
 */
#include "engine/platform/desktop_environment.h"

#include <cstdlib>

namespace engine {

bool RunsInBrowser() { return false; }

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "prototypes";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "prototypes";
  return std::filesystem::current_path() / "prototypes-data";
}

void UseHeadlessDrivers() {
  // The last argument 0 forbids overwriting, so a driver the user chose wins.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
}

}  // namespace engine
