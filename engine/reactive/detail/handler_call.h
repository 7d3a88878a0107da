#pragma once
// The boundary around every stream handler call: a handler that throws is
// written to the error log and the emission goes on with the next handler.
// Internal to engine/reactive: streams and observable values are the public face.
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine::detail {

// Logs the exception in flight as a failed stream handler. Never throws.
void ReportHandlerException() noexcept;

template <class Handler, class... Args>
void InvokeHandler(Handler&& handler, const Args&... args) noexcept {
  try {
    handler(args...);
  } catch (...) {
    ReportHandlerException();
  }
}

// Handlers and predicates that can be empty (std::function, function
// pointers) are checked when they are handed over, so an empty one fails
// where the mistake is made, not at some later emission.
template <class Fn>
void RequireCallable(const Fn& fn, const char* what) {
  if constexpr (std::is_constructible_v<bool, const Fn&>) {
    if (!static_cast<bool>(fn)) throw std::invalid_argument(std::string(what) + ": empty function");
  }
}

}  // namespace engine::detail
