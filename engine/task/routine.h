#pragma once
// Routines: tasks run on behalf of a component. A routine ends when its
// task ends, when it is stopped, or when its owner component is destroyed;
// once ended it is never resumed again, and its coroutine frame is freed at
// the next run of scheduled work (never while one of its steps runs). A
// routine's locals must therefore not reach its owner in their destructors.
// An error that ends a routine goes to the error log
// with the owner's object and component names.
//
//   Task<void> Blink(float interval) { for (;;) { ...; co_await WaitSeconds(interval); } }
//   _blink = StartRoutine(*this, Blink(0.5f));   // the first step has run here
//
// A coroutine lambda keeps its captures in the lambda object, not in the
// coroutine frame, so a routine made from a temporary lambda must take what
// it needs as parameters: [](float t, std::function<void()> f) -> Task<void> {...}(t, f).
#include <memory>

#include "engine/core/component.h"
#include "engine/task/task.h"

namespace engine {

// A handle to a routine; copies refer to the same routine. A default
// handle refers to none: it is not running and Stop does nothing.
class Routine {
 public:
  Routine() = default;

  // Ends the routine: it is not resumed again, even if its wait is due in
  // this frame. Stopping an ended routine does nothing.
  void Stop();
  bool IsRunning() const;

 private:
  friend Routine StartRoutine(Component& owner, Task<void> task);
  explicit Routine(std::weak_ptr<detail::RoutineState> state) : _state(std::move(state)) {}

  std::weak_ptr<detail::RoutineState> _state;
};

// Hands `task` to the routines of `owner`. The task has already run its
// first step (tasks start at once), so that step is done before this
// returns; a task that ended there gives a handle that is not running (its
// error, if any, is logged at once). An empty task, or one that another
// task awaits, is refused with std::invalid_argument.
Routine StartRoutine(Component& owner, Task<void> task);

}  // namespace engine
