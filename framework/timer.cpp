/*
 * Advances the elapsed time and runs the stored callbacks in the order added, an empty slot
 * standing for the loop reset.
 */
#include "framework/timer.h"

#include <stdexcept>

#include "engine/core/frame_clock.h"

namespace GameSystem {

Timer::Timer(float limittime, bool setLoop) : _limitTime(limittime) {
  if (setLoop) Add(nullptr);
}

Timer::Timer(float limittime, bool setLoop, std::function<void()> action) : _limitTime(limittime) {
  if (!action) throw std::invalid_argument("Timer: the end action is empty");
  Add(std::move(action));
  if (setLoop) Add(nullptr);
}

void Timer::ResetTimer(float limitTime) {
  _totalTime = 0;
  _limitTime = limitTime;
}

void Timer::Tick() {
  const bool wasEnd = IsEnd();
  _totalTime += engine::Time::DeltaTime();
  // With limit 1, elapsed 0.9 and a frame of 0.3, the total 1.2 fires the callbacks and a loop
  // reset leaves 0.2.
  if (wasEnd == IsEnd()) return;
  for (std::size_t i = 0; i < _endCallbackCount; ++i) {
    if (_endCallback[i]) _endCallback[i]();
    else ResetLoopTimer();
  }
}

}  // namespace GameSystem
