#pragma once
// A count-up timer with a limit and end callbacks, advanced by its owner once
// per frame with the engine's frame time. The callbacks fire on the tick that
// carries the elapsed time past the limit; a looping timer then pulls the
// elapsed time back by one limit, keeping the overshoot, so it never drifts.
#include <functional>
#include <vector>

namespace GameSystem {

class Timer {
 public:
  Timer(float limittime, bool setLoop);
  // `action` runs before the loop reset, so it sees the time that crossed the limit.
  Timer(float limittime, bool setLoop, std::function<void()> action);

  float LimitTime() const { return _limitTime; }
  float TotalTime() const { return _totalTime; }
  // Strictly past the limit: reaching it exactly is not the end.
  bool IsEnd() const { return _limitTime < _totalTime; }

  void Tick();
  // Not clamped: above 1 once the limit has passed; a limit of 0 gives inf or NaN.
  float GetProgress() const { return _totalTime / _limitTime; }

  // None of these fires the callbacks; only Tick does.
  void ResetLoopTimer() { _totalTime -= _limitTime; }
  void ResetTimer() { _totalTime = 0; }
  void ResetTimer(float limitTime);
  void SetTime(float time) { _totalTime = time; }
  void AddTime(float time) { _totalTime += time; }
  void RemoveTime(float time) { _totalTime -= time; }

 private:
  // Callbacks take the timer they run for, so the loop reset stays right when a timer is copied or moved.
  using EndCallback = std::function<void(Timer&)>;

  float _limitTime;
  float _totalTime = 0;
  std::vector<EndCallback> _endCallback;
};

}  // namespace GameSystem
