/*
 * Completes the state shared by a source and its task, at most once. The outcome is stored first
 * and the completed flag set after it, then a waiting task is scheduled to read it.
 */
#include "engine/task/task_completion_source.h"

#include "engine/core/context.h"

namespace engine::detail {

void ThrowAlreadyCompleted() {
  throw std::logic_error("TaskCompletionSource: the source has already completed its task");
}

std::exception_ptr AbandonedSourceError() {
  return std::make_exception_ptr(
      std::runtime_error("TaskCompletionSource: the source was destroyed before it completed its task"));
}

// A null error throws even when the state is already completed, because await_resume would take it
// for success.
bool SourceStateBase::TrySetException(std::exception_ptr error) {
  if (!error) throw std::invalid_argument("TaskCompletionSource::SetException: no error given");
  if (_completed) return false;
  _error = std::move(error);
  return Complete();
}

// With nobody waiting, only the flag is set; a later await sees it in await_ready and doesn't
// suspend.
bool SourceStateBase::Complete() {
  if (_completed) return false;
  _completed = true;
  // Resumed through the scheduler, so the awaiting code never runs inside the caller's call.
  if (_waiting && Context::HasCurrent()) _waiting->ResumeSoon();
  return true;
}

}  // namespace engine::detail
