#pragma once
// Who calls the frames: the desktop runs them in its own loop until the run
// is over; a browser calls one per animation frame, and main has returned
// long before the last one. Whatever owns a run hands itself over as a
// FrameOwner and does its end-of-run work in End, which both platforms call
// once, after the last frame.
//
//   return engine::DriveFrames(std::make_unique<Session>(...));  // from main
#include <memory>

namespace engine {

class FrameOwner {
 public:
  virtual ~FrameOwner() = default;
  // Runs one frame; false when the run is over (that frame did not run).
  virtual bool Frame() = 0;
  // The end of the run; returns the exit status. The owner is destroyed right after.
  virtual int End() = 0;
};

// Desktop: runs every frame, ends the owner and returns its exit status.
// Web: hands the frames to the browser's animation frames and returns 0 at once; the status of End is printed.
int DriveFrames(std::unique_ptr<FrameOwner> owner);

}  // namespace engine
