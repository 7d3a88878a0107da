#pragma once
// TweenCallback: a move-only `void()` callable kept inside the tween record.
// Callables up to kInlineSize bytes (a `this` pointer plus a few handles or
// numbers) live in the record itself, so setting a completion callback costs
// no heap allocation; larger ones fall back to the heap, once, when set.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

class TweenCallback {
 public:
  static constexpr std::size_t kInlineSize = 48;

  TweenCallback() = default;
  TweenCallback(std::nullptr_t) {}  // NOLINT: "no callback" reads like a null pointer

  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, TweenCallback> && std::is_invocable_r_v<void, std::decay_t<F>&>)
      TweenCallback(F&& f) {  // NOLINT: a lambda converts like it would to std::function
    using Fn = std::decay_t<F>;
    if constexpr (Fits<Fn>()) {
      ::new (static_cast<void*>(_storage)) Fn(std::forward<F>(f));
      _ops = &InlineOps<Fn>::kOps;
    } else {
      ::new (static_cast<void*>(_storage)) Fn*(new Fn(std::forward<F>(f)));
      _ops = &HeapOps<Fn>::kOps;
    }
  }

  TweenCallback(TweenCallback&& other) noexcept { TakeFrom(other); }
  TweenCallback& operator=(TweenCallback&& other) noexcept {
    if (this != &other) {
      Reset();
      TakeFrom(other);
    }
    return *this;
  }
  TweenCallback(const TweenCallback&) = delete;
  TweenCallback& operator=(const TweenCallback&) = delete;
  ~TweenCallback() { Reset(); }

  explicit operator bool() const { return _ops != nullptr; }
  void operator()() { _ops->invoke(_storage); }

  void Reset() {
    if (_ops) _ops->destroy(_storage);
    _ops = nullptr;
  }

 private:
  struct Ops {
    void (*invoke)(void* storage);
    void (*moveTo)(void* from, void* to);  // constructs into `to`, destroys `from`
    void (*destroy)(void* storage);
  };

  template <class Fn>
  static constexpr bool Fits() {
    return sizeof(Fn) <= kInlineSize && alignof(Fn) <= alignof(std::max_align_t) &&
           std::is_nothrow_move_constructible_v<Fn>;
  }

  template <class Fn>
  struct InlineOps {
    static Fn& Get(void* s) { return *std::launder(static_cast<Fn*>(s)); }
    static constexpr Ops kOps{
        [](void* s) { Get(s)(); },
        [](void* from, void* to) {
          ::new (to) Fn(std::move(Get(from)));
          Get(from).~Fn();
        },
        [](void* s) { Get(s).~Fn(); },
    };
  };

  template <class Fn>
  struct HeapOps {
    static Fn*& Get(void* s) { return *std::launder(static_cast<Fn**>(s)); }
    static constexpr Ops kOps{
        [](void* s) { (*Get(s))(); },
        [](void* from, void* to) { ::new (to) Fn*(Get(from)); },
        [](void* s) { delete Get(s); },
    };
  };

  void TakeFrom(TweenCallback& other) noexcept {
    if (!other._ops) return;
    other._ops->moveTo(other._storage, _storage);
    _ops = other._ops;
    other._ops = nullptr;
  }

  alignas(std::max_align_t) unsigned char _storage[kInlineSize];
  const Ops* _ops = nullptr;
};

}  // namespace engine
