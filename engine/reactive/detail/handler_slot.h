#pragma once
// One subscribed handler as a handler list stores it: the callable, type
// erased, behind one invoker pointer that already holds the exception
// boundary. Unlike std::function there is no emptiness test per call, and
// disposing swaps the invoker for a silent one instead of touching the
// callable, which may be running at that moment: the callable stays where it
// is until the list sweeps it out after the emission. Emission is then one
// indirect call per handler, nothing else.
// Internal to engine/reactive: streams and observable values are the public face.
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/reactive/detail/handler_call.h"

namespace engine::detail {

template <class... Args>
class HandlerSlot {
 public:
  template <class F>
  HandlerSlot(F&& handler, std::uint64_t id) : _id(id) {
    using Callable = std::decay_t<F>;
    if constexpr (FitsInline<Callable>()) {
      ::new (static_cast<void*>(_storage)) Callable(std::forward<F>(handler));
      _invoke = &InvokeInline<Callable>;
      _manage = &ManageInline<Callable>;
    } else {
      ::new (static_cast<void*>(_storage)) Callable*(new Callable(std::forward<F>(handler)));
      _invoke = &InvokeHeap<Callable>;
      _manage = &ManageHeap<Callable>;
    }
  }

  // Moves happen only while the list is not emitting (growing, sweeping).
  HandlerSlot(HandlerSlot&& other) noexcept : _invoke(other._invoke), _manage(other._manage), _id(other._id) {
    _manage(other._storage, _storage);
    other._manage = &ManageNothing;
  }
  HandlerSlot& operator=(HandlerSlot&& other) noexcept {
    if (this != &other) {
      _manage(_storage, nullptr);
      _invoke = other._invoke;
      _manage = other._manage;
      _id = other._id;
      _manage(other._storage, _storage);
      other._manage = &ManageNothing;
    }
    return *this;
  }
  HandlerSlot(const HandlerSlot&) = delete;
  HandlerSlot& operator=(const HandlerSlot&) = delete;
  ~HandlerSlot() { _manage(_storage, nullptr); }

  void operator()(const Args&... args) noexcept { _invoke(_storage, args...); }

  std::uint64_t Id() const { return _id; }
  bool IsLive() const { return _invoke != &InvokeNothing; }
  // From now on a call does nothing; safe while the handler itself runs.
  void Silence() { _invoke = &InvokeNothing; }

 private:
  // Room for a lambda with a few captures, or a std::function.
  static constexpr std::size_t kInlineSize = 32;
  using Invoke = void (*)(unsigned char* storage, const Args&... args) noexcept;
  // Moves the callable from `from` into `to`, or destroys it when `to` is null.
  using Manage = void (*)(unsigned char* from, unsigned char* to) noexcept;

  template <class Callable>
  static constexpr bool FitsInline() {
    return sizeof(Callable) <= kInlineSize && alignof(Callable) <= alignof(std::max_align_t) &&
           std::is_nothrow_move_constructible_v<Callable>;
  }

  template <class Callable>
  static void InvokeInline(unsigned char* storage, const Args&... args) noexcept {
    InvokeHandler(*std::launder(reinterpret_cast<Callable*>(storage)), args...);
  }
  template <class Callable>
  static void InvokeHeap(unsigned char* storage, const Args&... args) noexcept {
    InvokeHandler(**std::launder(reinterpret_cast<Callable**>(storage)), args...);
  }
  static void InvokeNothing(unsigned char*, const Args&...) noexcept {}

  template <class Callable>
  static void ManageInline(unsigned char* from, unsigned char* to) noexcept {
    auto* callable = std::launder(reinterpret_cast<Callable*>(from));
    if (to) ::new (static_cast<void*>(to)) Callable(std::move(*callable));
    callable->~Callable();
  }
  template <class Callable>
  static void ManageHeap(unsigned char* from, unsigned char* to) noexcept {
    Callable* callable = *std::launder(reinterpret_cast<Callable**>(from));
    if (to) ::new (static_cast<void*>(to)) Callable*(callable);
    else delete callable;
  }
  static void ManageNothing(unsigned char*, unsigned char*) noexcept {}

  Invoke _invoke;
  Manage _manage;
  alignas(std::max_align_t) unsigned char _storage[kInlineSize];
  std::uint64_t _id;
};

}  // namespace engine::detail
