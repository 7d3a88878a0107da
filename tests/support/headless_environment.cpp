// Every test and benchmark program runs headless however it is started (ctest, a shell, a
// debugger): offscreen GL, SDL's dummy audio and OpenAL's null output, whose
// default device fails without a sound card and would log a warning that
// tests counting warnings then see. Set before main, so before SDL or OpenAL
// start; a value already in the environment wins. The real program that some
// tests start inherits the same settings.
#include <cstdlib>

namespace {

const bool kHeadless = [] {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  return true;
}();

}  // namespace
