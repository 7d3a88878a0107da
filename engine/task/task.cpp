/*
 * Runs the parts of a task's life that don't depend on its result type: waking whoever awaits it,
 * passing its error on, and deciding whether it may run. An awaiting task and the awaited one
 * share an AwaitLink, followed upwards to find a halted routine and used at the end to pick what
 * runs next. Every error is either marked as seen by a reader or routine, or logged on
 * destruction. WaitUntil polls through the same scheduling, and WhenAll is built from plain
 * awaits.
 */
#include "engine/task/task.h"

#include <cmath>

#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/task/scheduler.h"

namespace engine {

namespace detail {

PromiseBase::~PromiseBase() {
  if (_link) {
    // Destroyed before it ended while someone awaits it: wake the awaiter
    // with an error rather than leave it waiting for ever.
    AwaitLink* link = std::exchange(_link, nullptr);
    // The awaiter's await_resume throws when it finds this null, and its destructor then skips
    // ClearLink on the dead promise.
    link->awaited = nullptr;
    if (!_done && Context::HasCurrent()) link->awaiting->ResumeSoon();
  }
  if (_life) {
    _life->alive = false;
    _life->Release();
  }
  if (_error && !_errorSeen) LogCaughtException("task (its error was never awaited)", _error);
}

// Walks from this task up through its awaiters. If a routine leads A, A awaits B and B awaits C,
// then halting the routine also stops C.
bool PromiseBase::MayResume() const {
  for (const PromiseBase* p = this; p; p = p->_link ? p->_link->awaiting : nullptr)
    if (p->_routine && IsHalted(*p->_routine)) return false;
  return true;
}

LifeToken* PromiseBase::Life() {
  if (!_life) _life = new LifeToken();
  return _life;
}

void PromiseBase::Schedule(float seconds, std::function<void()> step) {
  Scheduler::Current().After(seconds, std::move(step), Life());
}

void PromiseBase::Post(std::function<void()> step) { Scheduler::Current().Post(std::move(step), Life()); }

void PromiseBase::ClaimAwait() {
  if (_claimed) throw std::logic_error("co_await: this task is already awaited; a task can be awaited once");
  _claimed = true;
}

// A task starts at once, so it may have ended before a routine takes it; Finish then had no
// routine to tell, and the end is reported here.
void PromiseBase::LeadRoutine(RoutineState& routine) {
  if (!_done) {
    _routine = &routine;
    return;
  }
  _errorSeen = true;
  OnRoutineTaskEnded(routine, _error);
}

// Returns the coroutine to run next: the awaiter if its chain may resume, otherwise a no-op
// handle.
std::coroutine_handle<> PromiseBase::Finish() noexcept {
  _done = true;
  if (_routine) {
    _errorSeen = true;
    OnRoutineTaskEnded(*_routine, _error);
  }
  if (_link && _link->awaiting->MayResume()) return _link->awaiting->Handle();
  return std::noop_coroutine();
}

void PromiseBase::CheckReadable(const char* what) {
  if (!_done) throw std::logic_error(std::string("Task: cannot ") + what + " the result of a task that has not ended");
  if (_error) {
    _errorSeen = true;
    std::rethrow_exception(_error);
  }
}

void LogFurtherWhenAllError(std::exception_ptr error) { LogCaughtException("WhenAll (further error)", error); }

}  // namespace detail

WaitSeconds::WaitSeconds(float seconds) : _seconds(seconds) {
  if (std::isnan(seconds)) throw std::invalid_argument("WaitSeconds: the wait is not a number");
}

WaitUntil::WaitUntil(std::function<bool()> condition) : _condition(std::move(condition)) {
  if (!_condition) throw std::invalid_argument("WaitUntil: no condition given");
}

void WaitUntil::CheckNextFrame() {
  _task->Schedule(0, [this] { Check(); });
}

void WaitUntil::Check() {
  // A halted chain is not resumed, and its condition may refer to what is gone.
  if (!_task->MayResume()) return;
  // Stays true when the condition throws, so the wait ends and await_resume rethrows the stored
  // error.
  bool holds = true;
  try {
    holds = _condition();
  } catch (...) {
    _error = std::current_exception();
  }
  if (holds) _task->ResumeIfAllowed();
  else CheckNextFrame();
}

Task<void> WhenAll(std::vector<Task<void>> tasks) {
  std::exception_ptr firstError;
  // The tasks are already running, so awaiting them in turn costs no extra time: waits of 3 and 1
  // seconds end after about 3.
  for (auto& task : tasks) {
    try {
      co_await task;
    } catch (...) {
      if (firstError) detail::LogFurtherWhenAllError(std::current_exception());
      else firstError = std::current_exception();
    }
  }
  if (firstError) std::rethrow_exception(firstError);
}

}  // namespace engine
