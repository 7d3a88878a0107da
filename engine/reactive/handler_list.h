#pragma once
// The handlers of one stream, and how an emission runs them.
//
// An emission runs the handlers that were subscribed when it began, in
// subscription order. One subscribed during an emission waits in a side list
// until the outermost emission ends, so it first runs at the next emission (a
// nested one included); one disposed during an emission is marked and skipped,
// and swept out when the outermost emission ends. The main list therefore
// never changes while a handler runs, which lets an emission walk it as a
// plain array: this is the hot path of every frame.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/reactive/handler_call.h"
#include "engine/reactive/subscription.h"

namespace engine::detail {

template <class... Args>
class HandlerList : public HandlerListBase {
 public:
  using Handler = std::function<void(const Args&...)>;

  // The id of the new handler; 0 (an id no handler has) once the list was abandoned.
  std::uint64_t Add(Handler handler) {
    if (_abandoned) return 0;
    const std::uint64_t id = ++_nextId;
    if (_depth == 0) {
      _entries.push_back({std::move(handler), id, true});
    } else {
      // Kept apart (and on the heap) so that the running handlers do not move.
      _added.push_back(std::make_unique<Entry>(Entry{std::move(handler), id, true}));
      _dirty = true;
    }
    ++_liveCount;
    return id;
  }

  // Adds a handler and runs it at once with `args`, as a one-handler emission.
  std::uint64_t AddAndDeliver(Handler handler, const Args&... args) {
    const std::uint64_t id = Add(std::move(handler));
    if (id == 0) return 0;
    Entry& entry = _depth == 0 ? _entries.back() : *_added.back();
    const int outer = _depth;
    _depth = outer + 1;
    InvokeHandler(entry.handler, args...);
    Finish(outer);
    return id;
  }

  void Remove(std::uint64_t id) override {
    Entry* entry = Find(*this, id);
    if (!entry || !entry->live) return;
    entry->live = false;
    --_liveCount;
    if (_depth == 0)
      Settle();
    else
      _dirty = true;
  }

  bool Has(std::uint64_t id) const override {
    const Entry* entry = Find(*this, id);
    return entry && entry->live;
  }

  std::size_t Count() const { return _liveCount; }

  void Emit(const Args&... args) { Run<false>(args...); }

  // An emission that a newer one supersedes: once another EmitLatest begins
  // (from inside a handler), this one runs no further handler. Value holders
  // use it so that no handler gets a value after a newer one.
  void EmitLatest(const Args&... args) { Run<true>(args...); }

  // The owner is going away: no handler runs any more and nothing can be
  // added. Returns true when an emission is under way, in which case the
  // owner must hand its reference over with KeepUntilIdle.
  bool Abandon() {
    _abandoned = true;
    for (auto& entry : _entries) entry.live = false;
    for (auto& entry : _added) entry->live = false;
    _liveCount = 0;
    return _depth > 0;
  }

  // Frees the list when its outermost emission ends.
  void KeepUntilIdle(std::shared_ptr<HandlerList> self) {
    _keepAlive = std::move(self);
    _dirty = true;
  }

 private:
  struct Entry {
    Handler handler;
    std::uint64_t id;
    bool live;
  };

  template <bool kLatestOnly>
  void Run(const Args&... args) {
    // The depth is restored from a register rather than decremented: a chain
    // of read-modify-writes through memory would cost more than a handler call.
    const int outer = _depth;
    _depth = outer + 1;
    std::uint64_t serial = 0;
    if constexpr (kLatestOnly) serial = ++_serial;
    // Both ranges are fixed here: the main list does not change before
    // Settle, which waits for depth 0, and handlers added from now on wait
    // for the next emission.
    const Entry* const end = _entries.data() + _entries.size();
    const std::size_t added = _added.size();
    for (const Entry* entry = _entries.data(); entry != end; ++entry) {
      if constexpr (kLatestOnly) {
        if (_serial != serial) return Finish(outer);
      }
      if (entry->live) InvokeHandler(entry->handler, args...);
    }
    for (std::size_t i = 0; i < added; ++i) {
      if constexpr (kLatestOnly) {
        if (_serial != serial) break;
      }
      const Entry& entry = *_added[i];
      if (entry.live) InvokeHandler(entry.handler, args...);
    }
    Finish(outer);
  }

  void Finish(int outer) {
    _depth = outer;
    if (outer == 0 && _dirty) Settle();
  }

  // Only at depth 0: sweeps out disposed handlers and appends those added
  // during the emission. Ids grow with every Add, so the list stays sorted by id.
  void Settle() {
    _dirty = false;
    std::erase_if(_entries, [](const Entry& e) { return !e.live; });
    for (auto& entry : _added)
      if (entry->live) _entries.push_back(std::move(*entry));
    _added.clear();
    if (_keepAlive) {
      auto last = std::move(_keepAlive);  // frees this list: nothing may follow
    }
  }

  // Entries are sorted by id; the few added during an emission are searched one by one.
  template <class Self>
  static auto Find(Self& self, std::uint64_t id) {
    using Result = std::conditional_t<std::is_const_v<Self>, const Entry*, Entry*>;
    auto it = std::lower_bound(self._entries.begin(), self._entries.end(), id,
                               [](const Entry& e, std::uint64_t key) { return e.id < key; });
    if (it != self._entries.end() && it->id == id) return Result{&*it};
    for (auto& entry : self._added)
      if (entry->id == id) return Result{entry.get()};
    return Result{nullptr};
  }

  std::vector<Entry> _entries;
  std::vector<std::unique_ptr<Entry>> _added;
  std::shared_ptr<HandlerList> _keepAlive;
  std::uint64_t _nextId = 0;
  std::uint64_t _serial = 0;
  std::size_t _liveCount = 0;
  int _depth = 0;
  bool _dirty = false;
  bool _abandoned = false;
};

// Releases an owner's reference to its list; a list that is emitting right
// now stays alive until that emission ends.
template <class List>
void ReleaseList(std::shared_ptr<List>& list) {
  if (!list) return;
  List* raw = list.get();
  if (raw->Abandon()) raw->KeepUntilIdle(std::move(list));
  list.reset();
}

}  // namespace engine::detail
