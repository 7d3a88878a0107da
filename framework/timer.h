#pragma once
// A count-up timer with a limit and end callbacks, advanced by its owner once
// per frame with the engine's frame time. The callbacks fire on the tick that
// carries the elapsed time past the limit; a looping timer then pulls the
// elapsed time back by one limit, keeping the overshoot, so it never drifts.
#include <array>
#include <cstddef>
#include <functional>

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
  void Add(std::function<void()> callback) { _endCallback[_endCallbackCount++] = std::move(callback); }

  float _limitTime;
  float _totalTime = 0;
  // The owner's action, or (empty) the loop reset, which acts on whichever
  // timer runs it, so it stays right when a timer is copied or moved. At most
  // those two, kept in place: a new timer (one per game) allocates nothing
  // when its action fits in a std::function.
  std::array<std::function<void()>, 2> _endCallback;
  std::size_t _endCallbackCount = 0;
};

}  // namespace GameSystem
