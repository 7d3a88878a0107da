#pragma once
// ObservableValue<T>: a value holder that tells its subscribers about every
// change. SetValue emits only when the new value differs (operator==).
// Subscribe delivers the current value at once and then every change;
// SubscribeChanges only the changes.
//
// Setting the value from inside a handler is allowed: the new value goes to
// every handler at once (a nested emission), and the emission it interrupted
// stops there, so no handler ever receives a value after a newer one and
// each ends up having seen the current value last. Handlers get a copy
// taken when the value was set, which stays valid whatever they do.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/reactive/detail/handler_list.h"
#include "engine/reactive/source.h"
#include "engine/reactive/subscription.h"

namespace engine {

namespace detail {
// The value lives with its handlers, so a source can reach both weakly.
template <class T>
struct ValueCell : HandlerList<T> {
  explicit ValueCell(T initial) : value(std::move(initial)) {}
  T value;
};
}  // namespace detail

template <class T>
requires std::equality_comparable<T> && std::copy_constructible<T>
class ObservableValue {
 public:
  using Handler = std::function<void(const T&)>;
  using Predicate = std::function<bool(const T&)>;

  ObservableValue() : ObservableValue(T{}) {}
  explicit ObservableValue(T initial) : _cell(std::make_shared<detail::ValueCell<T>>(std::move(initial))) {}
  // A copy holds the same value and has no subscribers of its own.
  ObservableValue(const ObservableValue& other) : ObservableValue(other.Value()) {}
  // A move takes the subscribers along; the moved-from holder may only be destroyed.
  ObservableValue(ObservableValue&&) noexcept = default;
  ObservableValue& operator=(const ObservableValue&) = delete;
  ObservableValue& operator=(ObservableValue&&) = delete;
  ~ObservableValue() { detail::ReleaseList(_cell); }

  const T& Value() const { return _cell->value; }

  void SetValue(T value) {
    if (_cell->value == value) return;
    _cell->value = std::move(value);
    // A copy of its own for this emission: a handler may set the value again or drop the holder.
    const T emitted = _cell->value;
    _cell->EmitLatest(emitted);
  }

  // The current value at once, then every change. Takes any callable;
  // throws std::invalid_argument for an empty one.
  template <class F>
  requires std::invocable<F&, const T&> Subscription Subscribe(F&& handler) {
    return SubscribeWithValue(_cell, std::forward<F>(handler));
  }

  // Every change from now on, without the current value.
  template <class F>
  requires std::invocable<F&, const T&> Subscription SubscribeChanges(F&& handler) {
    detail::RequireCallable(handler, "SubscribeChanges");
    return {_cell, _cell->Add(std::forward<F>(handler))};
  }

  // As Subscribe: the current value first, then the changes.
  Source<T> AsSource() const {
    std::weak_ptr<detail::ValueCell<T>> weak = _cell;
    return Source<T>([weak](Handler handler) -> Subscription {
      auto cell = weak.lock();
      return cell ? SubscribeWithValue(cell, std::move(handler)) : Subscription{};
    });
  }
  // As SubscribeChanges.
  Source<T> Changes() const {
    std::weak_ptr<detail::ValueCell<T>> weak = _cell;
    return Source<T>([weak](Handler handler) -> Subscription {
      auto cell = weak.lock();
      return cell ? Subscription{cell, cell->Add(std::move(handler))} : Subscription{};
    });
  }
  // The current value and the changes that the predicate accepts, asked at delivery time.
  Source<T> Where(Predicate predicate) const { return AsSource().Where(std::move(predicate)); }

  std::size_t HandlerCount() const { return _cell->Count(); }

 private:
  // Takes the cell by value: the first delivery may drop the holder, and the cell must outlive it.
  template <class F>
  static Subscription SubscribeWithValue(std::shared_ptr<detail::ValueCell<T>> cell, F&& handler) {
    detail::RequireCallable(handler, "Subscribe");
    const T current = cell->value;
    const std::uint64_t id = cell->AddAndDeliver(std::forward<F>(handler), current);
    return {cell, id};
  }

  std::shared_ptr<detail::ValueCell<T>> _cell;
};

}  // namespace engine
