#pragma once
// Frame timing in a window: the wall clock that gives each frame its
// measured time, the vertical-sync setting of App::GetRunSettings() applied
// to the window when it changes, and, with vertical sync off, a wait that
// holds the target frame rate. Headless runs use a fixed frame time instead.
#include <chrono>

#include "engine/core/context.h"

namespace engine {

class Window;

// When the next frame may start, for a target period: frames keep to a fixed
// grid of deadlines so short waits do not drift, and a frame that ran late
// starts the grid again instead of rushing to catch up.
class FrameSchedule {
 public:
  using Clock = std::chrono::steady_clock;

  // The time to wait until, given the time now; the period is in seconds.
  Clock::time_point Next(Clock::time_point now, double period);
  void Reset() { _started = false; }

 private:
  Clock::time_point _deadline;
  bool _started = false;
};

class FramePacer {
 public:
  using Clock = FrameSchedule::Clock;
  // A frame longer than this (a stall, a debugger stop) counts as this long.
  static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

  // Seconds since the previous call, at most kMaxDeltaTime; the first call gives 1/60.
  float BeginFrame();
  // Applies vertical sync, then waits out the rest of the frame when vertical
  // sync is off and a target frame rate is set.
  void EndFrame(const RunSettings& settings, Window& window);

 private:
  Clock::time_point _last;
  bool _started = false;
  int _appliedVSync = -1;  // none applied yet
  bool _vsyncActive = false;
  FrameSchedule _schedule;
};

}  // namespace engine
