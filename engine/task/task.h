#pragma once
// Task<T>: a coroutine that starts at once, runs to its first wait and is
// resumed on the main loop, in the frame's scheduled-work phase. The Task
// object owns the coroutine: destroying it before the task ends cancels the
// task (it never runs again and its frame is freed). A task is awaited by
// at most one other task; an error inside it ends it and is rethrown at that
// co_await; an error that nobody saw goes to the error log when the task is
// destroyed. Also here: WhenAll, and (through waits.h) WaitSeconds,
// NextFrame and WaitUntil.
//
//   Task<int> CountDown() { co_await WaitSeconds(1); co_return 3; }
//   Task<void> Flow() { int n = co_await CountDown(); ... }
#include "engine/task/detail/coroutine.h"
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/task/detail/promise_base.h"
#include "engine/task/waits.h"

namespace engine {

template <class T>
class Task;

namespace detail {

template <class T>
class PromiseResult : public PromiseBase {
 public:
  template <class U = T>
  void return_value(U&& value) {
    _value.emplace(std::forward<U>(value));
  }
  T& Read() {
    CheckReadable("read");
    if (!_value) throw std::logic_error("Task: the result was already taken by co_await");
    return *_value;
  }
  T Take() {
    T value = std::move(Read());
    _value.reset();
    return value;
  }

 private:
  std::optional<T> _value;
};

template <>
class PromiseResult<void> : public PromiseBase {
 public:
  void return_void() {}
  void Read() { CheckReadable("read"); }
  void Take() { Read(); }
};

template <class T>
class Promise final : public PromiseResult<T> {
 public:
  Task<T> get_return_object() noexcept;
  std::suspend_never initial_suspend() const noexcept { return {}; }
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void unhandled_exception() noexcept { this->StoreError(std::current_exception()); }
};

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
  static_assert(!std::is_reference_v<T>, "Task<T> holds its result by value");

 public:
  using promise_type = detail::Promise<T>;

  // An empty task: no coroutine. Awaiting or reading it is an error.
  Task() = default;
  Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Release();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  ~Task() { Release(); }

  bool IsValid() const { return static_cast<bool>(_handle); }
  // True once the task has ended, with a result or with an error.
  bool IsCompleted() const { return _handle && _handle.promise().IsDone(); }
  bool IsFaulted() const { return IsCompleted() && _handle.promise().IsFaulted(); }

  // The result of an ended task (nothing for Task<void>); rethrows its error.
  // Throws std::logic_error while the task runs or when it is empty.
  std::add_lvalue_reference_t<T> Result() { return Checked("Result").Read(); }

  class Awaiter {
   public:
    explicit Awaiter(detail::PromiseBase& awaited) { _link.awaited = &awaited; }
    Awaiter(const Awaiter&) = delete;
    Awaiter& operator=(const Awaiter&) = delete;
    ~Awaiter() {
      if (_link.awaited) _link.awaited->ClearLink(&_link);
    }
    bool await_ready() const noexcept { return _link.awaited->IsDone(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> awaiting) {
      _link.awaiting = &detail::PromiseOf(awaiting);
      _link.awaited->SetLink(&_link);
    }
    T await_resume() {
      if (!_link.awaited) throw std::runtime_error("co_await: the awaited task was destroyed before it ended");
      _link.awaited->ClearLink(&_link);
      return static_cast<promise_type*>(_link.awaited)->Take();
    }

   private:
    detail::AwaitLink _link;
  };

  // Waits for the task to end; gives its result or rethrows its error.
  Awaiter operator co_await() & { return Claim(); }
  Awaiter operator co_await() && { return Claim(); }

 private:
  friend class detail::Promise<T>;
  friend class detail::RoutineState;
  explicit Task(std::coroutine_handle<promise_type> handle) : _handle(handle) {}

  promise_type& Checked(const char* what) const {
    if (!_handle) throw std::logic_error(std::string("Task::") + what + ": the task is empty");
    return _handle.promise();
  }
  Awaiter Claim() {
    promise_type& promise = Checked("co_await");
    promise.ClaimAwait();
    return Awaiter(promise);
  }
  void Release() {
    if (_handle) std::exchange(_handle, {}).destroy();
  }

  std::coroutine_handle<promise_type> _handle;
};

template <class T>
Task<T> detail::Promise<T>::get_return_object() noexcept {
  auto handle = std::coroutine_handle<Promise<T>>::from_promise(*this);
  this->SetHandle(handle);
  return Task<T>(handle);
}

namespace detail {
// An error of a further task of a WhenAll: the awaiter sees the first one only.
void LogFurtherWhenAllError(std::exception_ptr error);
}  // namespace detail

// Ends once every task has ended; the results come in the order of the
// tasks. When some fail, it still waits for all, then rethrows the first
// error in list order and logs the others.
template <class T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  std::vector<T> results;
  results.reserve(tasks.size());
  std::exception_ptr firstError;
  for (auto& task : tasks) {
    try {
      results.push_back(co_await task);
    } catch (...) {
      if (firstError) detail::LogFurtherWhenAllError(std::current_exception());
      else firstError = std::current_exception();
    }
  }
  if (firstError) std::rethrow_exception(firstError);
  co_return results;
}

Task<void> WhenAll(std::vector<Task<void>> tasks);

}  // namespace engine
