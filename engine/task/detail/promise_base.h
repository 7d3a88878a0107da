#pragma once
// The part of a task's coroutine state that does not depend on its result:
// the link to the task awaiting it, the routine it leads, its error, and the
// way it asks the scheduler to resume it on the main loop.
// Internal to engine/task: Task, the waits and routines are the public face.
#include "engine/task/detail/coroutine.h"
#include <exception>
#include <functional>

#include "engine/core/object.h"

namespace engine::detail {

class PromiseBase;
class RoutineState;

// Joins an awaiting task to the task it awaits. It lives in the awaiting
// frame for the length of the wait; whichever side goes first unhooks it.
struct AwaitLink {
  PromiseBase* awaited = nullptr;  // null once the awaited task was destroyed before it ended
  PromiseBase* awaiting = nullptr;
};

// Defined with the routines: whether a routine was stopped or lost its
// owner, and what happens when its task ends.
bool IsHalted(const RoutineState& routine);
void OnRoutineTaskEnded(RoutineState& routine, std::exception_ptr error);

class PromiseBase {
 public:
  PromiseBase() = default;
  PromiseBase(const PromiseBase&) = delete;
  PromiseBase& operator=(const PromiseBase&) = delete;
  ~PromiseBase();

  bool IsDone() const { return _done; }
  bool IsFaulted() const { return _error != nullptr; }
  std::coroutine_handle<> Handle() const { return _handle; }

  // False when the routine at the root of this task's await chain was
  // stopped or its owner destroyed: such a chain is never resumed again.
  bool MayResume() const;

  // Runs `step` on the main loop after `seconds` of game time (zero or less:
  // the next frame; never within this frame). The step is dropped when this
  // frame is destroyed first.
  void Schedule(float seconds, std::function<void()> step);
  // Runs `step` at the next run of scheduled work, which may be later in this frame.
  void Post(std::function<void()> step);
  void ResumeAfter(float seconds) {
    Schedule(seconds, [this] { ResumeIfAllowed(); });
  }
  void ResumeSoon() {
    Post([this] { ResumeIfAllowed(); });
  }
  void ResumeIfAllowed() {
    if (MayResume()) _handle.resume();
  }

  // One awaiter per task: the first co_await claims it, a second one is an error.
  void ClaimAwait();
  void SetLink(AwaitLink* link) { _link = link; }
  void ClearLink(const AwaitLink* link) {
    if (_link == link) _link = nullptr;
  }
  bool HasAwaiter() const { return _link != nullptr; }
  // Makes this task the root of `routine`; a task that has already ended ends the routine at once.
  void LeadRoutine(RoutineState& routine);

  // Called at the final suspension: returns what runs next (the awaiter, if it may run).
  std::coroutine_handle<> Finish() noexcept;

 protected:
  void SetHandle(std::coroutine_handle<> handle) { _handle = handle; }
  void StoreError(std::exception_ptr error) { _error = std::move(error); }
  // Rethrows the task's error, which counts as seen; throws std::logic_error while the task runs.
  void CheckReadable(const char* what);

 private:
  LifeToken* Life();

  std::coroutine_handle<> _handle;
  AwaitLink* _link = nullptr;
  RoutineState* _routine = nullptr;
  LifeToken* _life = nullptr;  // made on the first wait, dies with the frame
  std::exception_ptr _error;
  bool _errorSeen = false;
  bool _claimed = false;
  bool _done = false;
};

// The final suspension: a finished task stays suspended (its owner frees
// it) and hands the thread straight to its awaiter.
struct FinalAwaiter {
  bool await_ready() const noexcept { return false; }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
    return self.promise().Finish();
  }
  void await_resume() const noexcept {}
};

template <class P>
PromiseBase& PromiseOf(std::coroutine_handle<P> handle) {
  static_assert(std::is_base_of_v<PromiseBase, P>, "engine waits are awaited from inside an engine::Task");
  return handle.promise();
}

}  // namespace engine::detail
