#pragma once
// Handle<T>: the one way to keep a scene object or component across frames.
// It reads as null once its object has been destroyed, so game code never
// touches freed memory through a stale pointer.
#include <utility>

#include "engine/core/object.h"

namespace engine {

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}              // NOLINT: reads like a null pointer
  Handle(T* target) { Reset(target); }   // NOLINT: taking a pointer is the point
  Handle(T& target) { Reset(&target); }  // NOLINT
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) {  // NOLINT: upcast like pointers do
    Reset(other.Get());
  }
  Handle(const Handle& other) { Reset(other.Get()); }
  Handle(Handle&& other) noexcept : _target(other._target), _life(other._life) {
    other._target = nullptr;
    other._life = nullptr;
  }
  Handle& operator=(const Handle& other) {
    if (this != &other) Reset(other.Get());
    return *this;
  }
  Handle& operator=(Handle&& other) noexcept {
    std::swap(_target, other._target);
    std::swap(_life, other._life);
    return *this;
  }
  ~Handle() { Drop(); }

  T* Get() const { return _life && _life->alive ? _target : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  void Reset(T* target) {
    Drop();
    if (!target) return;
    _target = target;
    _life = static_cast<const Object*>(target)->Life();
    _life->Retain();
  }
  void Drop() {
    if (_life) _life->Release();
    _life = nullptr;
    _target = nullptr;
  }

  T* _target = nullptr;
  LifeToken* _life = nullptr;
};

}  // namespace engine
