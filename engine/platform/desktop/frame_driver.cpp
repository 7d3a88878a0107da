// The desktop's frames: a plain loop on the main thread; each frame paces itself (vertical sync or the clock).
#include "engine/platform/frame_driver.h"

namespace engine {

int DriveFrames(std::unique_ptr<FrameOwner> owner) {
  while (owner->Frame()) {
  }
  return owner->End();
}

}  // namespace engine
