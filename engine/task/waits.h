#pragma once
// The waits a task can co_await: game time, the next frame, or a condition.
// Each resumes the task on the main loop, in the frame's scheduled-work
// phase, and never within the frame that began the wait.
#include "engine/task/detail/coroutine.h"
#include <exception>
#include <functional>

#include "engine/task/detail/promise_base.h"

namespace engine {

// Waits `seconds` of game time: the task resumes on the first frame whose
// game time reaches the end of the wait. Zero or less waits for the next
// frame. A wait that is not a number is an error (std::invalid_argument).
class WaitSeconds {
 public:
  explicit WaitSeconds(float seconds);
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> task) {
    detail::PromiseOf(task).ResumeAfter(_seconds);
  }
  void await_resume() const noexcept {}

 private:
  float _seconds;
};

// Waits for the next frame.
class NextFrame {
 public:
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> task) {
    detail::PromiseOf(task).ResumeAfter(0);
  }
  void await_resume() const noexcept {}
};

// Waits until `condition` holds. It is tested at once (no wait when it
// already holds), then once a frame; an error it throws ends the wait and
// is rethrown in the task.
class WaitUntil {
 public:
  explicit WaitUntil(std::function<bool()> condition);
  WaitUntil(const WaitUntil&) = delete;
  WaitUntil& operator=(const WaitUntil&) = delete;

  bool await_ready() { return _condition(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> task) {
    _task = &detail::PromiseOf(task);
    CheckNextFrame();
  }
  void await_resume() const {
    if (_error) std::rethrow_exception(_error);
  }

 private:
  void CheckNextFrame();
  void Check();

  std::function<bool()> _condition;
  detail::PromiseBase* _task = nullptr;
  std::exception_ptr _error;
};

}  // namespace engine
