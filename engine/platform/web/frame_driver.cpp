// The browser's frames: one per animation frame (requestAnimationFrame through emscripten_set_main_loop, so the
// browser paces them and stops them in a hidden tab). main returns at once; the owner lives on the heap until the
// frame after its last, then ends and goes.
#include "engine/platform/frame_driver.h"

#include <emscripten.h>

#include <cstdio>

namespace engine {

namespace {

// The page learns of each frame run (Module.framesRun; at the first its loading bar goes) and of the end.
EM_JS(void, PageFrameRan, (double frames), {
  Module.framesRun = frames;
  if (frames === 1 && Module.onFirstFrame) Module.onFirstFrame();
});
EM_JS(void, PageRunEnded, (int status), {
  if (Module.onRunEnded) Module.onRunEnded(status);
});

double g_framesRun = 0;

void RunOneFrame(void* data) {
  auto* owner = static_cast<FrameOwner*>(data);
  if (owner->Frame()) {
    PageFrameRan(++g_framesRun);
    return;
  }
  emscripten_cancel_main_loop();
  const int status = owner->End();
  delete owner;
  std::printf("prototypes: the run ended with status %d\n", status);
  std::fflush(stdout);
  PageRunEnded(status);
}

}  // namespace

int DriveFrames(std::unique_ptr<FrameOwner> owner) {
  // Frame rate 0 is the browser's animation frames. main then returns normally (the runtime stays up, as it does
  // without EXIT_RUNTIME): nothing on main's stack is used afterwards, the owner is all the run needs.
  emscripten_set_main_loop_arg(&RunOneFrame, owner.release(), 0, 0);
  return 0;
}

}  // namespace engine
