#pragma once
// Multicast<R(Args...)>: an ordered list of functions called together, the
// SDK package's callback lists (opt-in, opt-out, SDKs ready) and facade
// bindings. Invoke calls the functions that were in the list when it began,
// in the order they were added; one added meanwhile first runs at the next
// Invoke. Nothing is caught: an error stops the call and reaches the caller,
// so a failing callback is never silently skipped. A list with a result
// answers with the last function's result, or nothing when it is empty.
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Tavrin::SDKManagement::Runtime {

template <class Signature>
class Multicast;

template <class R, class... Args>
class Multicast<R(Args...)> {
 public:
  using Function = std::function<R(Args...)>;
  using Result = std::conditional_t<std::is_void_v<R>, void, std::optional<R>>;

  // An empty function is refused with std::invalid_argument where it is handed over.
  void Add(Function function) {
    if (!function) throw std::invalid_argument("Multicast::Add: empty function");
    // A deque keeps the addresses of its entries while it grows, so a call may add to the list it runs from.
    _functions.push_back(std::move(function));
  }
  void Clear() { _functions.clear(); }
  bool IsEmpty() const { return _functions.empty(); }
  std::size_t Count() const { return _functions.size(); }

  Result Invoke(Args... args) const {
    const std::size_t count = _functions.size();
    if constexpr (std::is_void_v<R>) {
      for (std::size_t i = 0; i < count; ++i) _functions[i](args...);
    } else {
      std::optional<R> last;
      for (std::size_t i = 0; i < count; ++i) last = _functions[i](args...);
      return last;
    }
  }

 private:
  std::deque<Function> _functions;
};

using CallbackList = Multicast<void()>;

}  // namespace Tavrin::SDKManagement::Runtime
