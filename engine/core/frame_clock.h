#pragma once
// Game time: the frame time, the fixed physics step and the time since start.
// Fixed in headless runs and tests, measured in a window.

namespace engine {

struct FrameClock {
  float deltaTime = 0;           // seconds of game time in the current frame (or fixed step)
  float fixedDeltaTime = 0.02f;  // one physics step
  double time = 0;               // game time since the app started
  long frameCount = 0;
  float fixedAccumulator = 0;
};

// Static entry points for game code.
class Time {
 public:
  static float DeltaTime();
  static float FixedDeltaTime();
  static float TimeSinceStart();
  static long FrameCount();
};

}  // namespace engine
