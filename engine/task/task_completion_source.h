#pragma once
// TaskCompletionSource<T>: a task that something outside any coroutine
// completes (a button press answering a dialog's request). The source sets
// the result or the error once; the task resumes its awaiter at the next run
// of scheduled work. A source destroyed before it completed its task ends
// that task with an error, so nobody waits for an answer that cannot come.
//
//   TaskCompletionSource<int> _answer;
//   Task<int> Request() { return _answer.GetTask(); }
//   void Press() { _answer.TrySetResult(1); }
#include "engine/task/detail/coroutine.h"
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/task/task.h"

namespace engine {

namespace detail {

[[noreturn]] void ThrowAlreadyCompleted();
std::exception_ptr AbandonedSourceError();

// Shared by a source and the coroutine behind its task, so either may go first.
class SourceStateBase {
 public:
  bool IsCompleted() const { return _completed; }
  bool TrySetException(std::exception_ptr error);

  struct Awaiter {
    SourceStateBase& state;
    PromiseBase* task = nullptr;
    ~Awaiter() {
      if (state._waiting == task) state._waiting = nullptr;
    }
    bool await_ready() const noexcept { return state._completed; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) {
      task = &PromiseOf(handle);
      state._waiting = task;
    }
    void await_resume() const {
      if (state._error) std::rethrow_exception(state._error);
    }
  };

 protected:
  // Marks the state completed and wakes the waiting task; false when it already was.
  bool Complete();

 private:
  PromiseBase* _waiting = nullptr;
  std::exception_ptr _error;
  bool _completed = false;
};

template <class T>
class SourceState : public SourceStateBase {
 public:
  template <class U>
  bool TrySetResult(U&& value) {
    if (IsCompleted()) return false;
    _value.emplace(std::forward<U>(value));
    return Complete();
  }
  T Take() { return std::move(*_value); }

 private:
  std::optional<T> _value;
};

template <>
class SourceState<void> : public SourceStateBase {
 public:
  bool TrySetResult() { return Complete(); }
  void Take() {}
};

}  // namespace detail

template <class T = void>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : _state(std::make_shared<detail::SourceState<T>>()) {}
  TaskCompletionSource(TaskCompletionSource&&) noexcept = default;
  TaskCompletionSource& operator=(TaskCompletionSource&& other) noexcept {
    if (this != &other) {
      Abandon();
      _state = std::move(other._state);
      _taskTaken = other._taskTaken;
    }
    return *this;
  }
  ~TaskCompletionSource() { Abandon(); }

  // The task this source completes; there is one, so a second call throws std::logic_error.
  Task<T> GetTask() {
    if (_taskTaken) throw std::logic_error("TaskCompletionSource::GetTask: the task was already taken");
    _taskTaken = true;
    return Wait(_state);
  }

  bool IsCompleted() const { return _state->IsCompleted(); }

  // Set* throw std::logic_error when the source has already completed; TrySet* return false instead.
  template <class U = T>
  requires(!std::is_void_v<T>) void SetResult(U&& value) {
    if (!TrySetResult(std::forward<U>(value))) detail::ThrowAlreadyCompleted();
  }
  template <class U = T>
  requires(!std::is_void_v<T>) bool TrySetResult(U&& value) { return _state->TrySetResult(std::forward<U>(value)); }
  void SetResult() requires std::is_void_v<T> {
    if (!TrySetResult()) detail::ThrowAlreadyCompleted();
  }
  bool TrySetResult() requires std::is_void_v<T> { return _state->TrySetResult(); }
  void SetException(std::exception_ptr error) {
    if (!TrySetException(std::move(error))) detail::ThrowAlreadyCompleted();
  }
  bool TrySetException(std::exception_ptr error) { return _state->TrySetException(std::move(error)); }

 private:
  static Task<T> Wait(std::shared_ptr<detail::SourceState<T>> state) {
    co_await detail::SourceStateBase::Awaiter{*state};
    co_return state->Take();
  }
  void Abandon() {
    if (_state && _taskTaken) _state->TrySetException(detail::AbandonedSourceError());
  }

  std::shared_ptr<detail::SourceState<T>> _state;
  bool _taskTaken = false;
};

}  // namespace engine
