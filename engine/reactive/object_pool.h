#pragma once
// ObjectPool<T>: keeps returned instances of a component for reuse. Rent
// takes a pooled instance (or asks CreateInstance for a new one when none is
// free) and shows its object; Return hides the object and keeps the
// instance. The pool holds handles, so an instance destroyed while pooled
// (with its scene, say) is skipped, never handed out. Once the pool has
// grown to the most instances ever rented at once, Rent and Return allocate
// nothing.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace engine {

template <class T>
class ObjectPool {
  static_assert(std::is_base_of_v<Component, T>, "ObjectPool holds components");

 public:
  virtual ~ObjectPool() = default;
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // A shown instance, never null. Throws std::logic_error when CreateInstance gives none.
  T* Rent() {
    while (!_pooled.empty()) {
      Handle<T> next = std::move(_pooled.back());
      _pooled.pop_back();
      if (T* instance = next.Get()) return Show(*instance);
    }
    T* created = CreateInstance();
    if (!created || !created->IsAlive())
      throw std::logic_error("ObjectPool::Rent: CreateInstance gave no live instance");
    return Show(*created);
  }

  // Hides the instance and keeps it for the next Rent. Throws
  // std::invalid_argument for no instance and std::logic_error for one that
  // is in the pool already (returning twice would hand it out twice).
  void Return(T* instance) {
    if (!instance) throw std::invalid_argument("ObjectPool::Return: no instance (null)");
    if (std::find(_pooled.begin(), _pooled.end(), instance) != _pooled.end())
      throw std::logic_error("ObjectPool::Return: '" + instance->GetGameObject().Name() + "' is in the pool already");
    instance->GetGameObject().SetActive(false);
    _pooled.emplace_back(instance);
  }

  // Live instances waiting in the pool.
  int Count() const {
    return static_cast<int>(std::count_if(_pooled.begin(), _pooled.end(), [](const Handle<T>& h) { return bool(h); }));
  }

 protected:
  ObjectPool() = default;

  // Makes a new instance when a Rent finds none free.
  virtual T* CreateInstance() = 0;

 private:
  static T* Show(T& instance) {
    instance.GetGameObject().SetActive(true);
    return &instance;
  }

  std::vector<Handle<T>> _pooled;
};

}  // namespace engine
