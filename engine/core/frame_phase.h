#pragma once
// The phases of one frame, as the profiling tools (the debug overlay, frame
// traces) see them, and the observer the app tells where a frame stands.
// The app marks the start of each phase; a phase lasts until the next mark.
// With no observer set a mark is one pointer test, so the tools cost
// nothing when they are off.
#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

enum class FramePhase : std::uint8_t {
  Input,       // finger and key dispatch, pending Starts
  Physics,     // the fixed steps and their FixedUpdates
  Update,      // Updates, delayed calls and coroutines
  Tweens,      // the subsystems after Update: tweens, sound
  LateUpdate,  // LateUpdates
  Canvas,      // canvas layout and mesh rebuilds
  Draw,        // filling the draw list and drawing it
  EndOfFrame,  // deferred destruction, a pending scene load
};

inline constexpr int kFramePhaseCount = 8;

inline constexpr std::array<std::string_view, kFramePhaseCount> kFramePhaseNames = {
    "input", "physics", "update", "tweens", "late update", "canvas", "draw", "end of frame"};

constexpr std::string_view FramePhaseName(FramePhase phase) { return kFramePhaseNames[static_cast<int>(phase)]; }

class FrameObserver {
 public:
  virtual ~FrameObserver() = default;
  // `frame` is the app's frame count of the frame that begins (from 1).
  virtual void FrameBegins(long frame) = 0;
  // From now until the next mark the frame is in `phase`; a phase may be marked more than once a frame.
  virtual void PhaseBegins(FramePhase phase) = 0;
  virtual void FrameEnds() = 0;
};

}  // namespace engine
