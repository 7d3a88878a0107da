#pragma once
// ObservableList<T>: a list that tells its subscribers what changed. Add
// emits OnAdd and Remove/RemoveAt emit OnRemove, each with the index and the
// item; Clear emits OnReset (every time, even on an empty list, so reset
// handlers can rely on running after each Clear). Handlers run after the
// change, so they see the list as it now is, and they may change the list
// again (a nested emission); the event they hold is a copy and stays valid.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/reactive/event_stream.h"

namespace engine {

// What OnAdd and OnRemove carry: where the item was added or removed from.
template <class T>
struct ListItemEvent {
  int Index;
  T Value;
};

template <class T>
class ObservableList {
 public:
  using ItemStream = Stream<ListItemEvent<T>>;

  ObservableList() = default;
  // A copy holds the same items and has no subscribers of its own (see EventStream).
  ObservableList(const ObservableList&) = default;
  ObservableList(ObservableList&&) noexcept = default;
  ObservableList& operator=(const ObservableList&) = delete;
  ObservableList& operator=(ObservableList&&) = delete;

  int Count() const { return static_cast<int>(_items.size()); }
  // Room for `count` items, so that adding up to that many allocates nothing.
  void Reserve(int count) { _items.reserve(static_cast<std::size_t>(std::max(count, 0))); }

  // Throws std::out_of_range naming the index when there is no such item.
  const T& operator[](int index) const {
    RequireIndex(index, "[]");
    return _items[static_cast<std::size_t>(index)];
  }

  int IndexOf(const T& item) const {
    auto it = std::find(_items.begin(), _items.end(), item);
    return it == _items.end() ? -1 : static_cast<int>(it - _items.begin());
  }
  bool Contains(const T& item) const { return IndexOf(item) >= 0; }

  // Do not change the list while iterating over it; copy it first when a loop body might.
  auto begin() const { return _items.begin(); }
  auto end() const { return _items.end(); }

  void Add(T item) {
    _items.push_back(std::move(item));
    const ListItemEvent<T> added{Count() - 1, _items.back()};
    _onAdd.Emit(added);
  }

  // Removes the first item equal to `item`; false (and nothing emitted) when there is none.
  bool Remove(const T& item) {
    const int index = IndexOf(item);
    if (index < 0) return false;
    RemoveAt(index);
    return true;
  }

  // Throws std::out_of_range naming the index when there is no such item.
  void RemoveAt(int index) {
    RequireIndex(index, "RemoveAt");
    auto at = _items.begin() + index;
    const ListItemEvent<T> removed{index, std::move(*at)};
    _items.erase(at);
    _onRemove.Emit(removed);
  }

  void Clear() {
    _items.clear();
    _onReset.Emit();
  }

  ItemStream& OnAdd() { return _onAdd; }
  ItemStream& OnRemove() { return _onRemove; }
  Signal& OnReset() { return _onReset; }

 private:
  void RequireIndex(int index, const char* operation) const {
    if (index < 0 || index >= Count())
      throw std::out_of_range("ObservableList::" + std::string(operation) + ": index " + std::to_string(index) +
                              " is out of range (count " + std::to_string(Count()) + ")");
  }

  std::vector<T> _items;
  ItemStream _onAdd;
  ItemStream _onRemove;
  Signal _onReset;
};

}  // namespace engine
