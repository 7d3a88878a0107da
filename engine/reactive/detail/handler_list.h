#pragma once
// The handlers of one stream, and how an emission runs them.
//
// An emission runs the handlers that were subscribed when it began, in
// subscription order. One subscribed during an emission waits in a side list
// until the outermost emission ends, so it first runs at the next emission (a
// nested one included); one disposed during an emission is silenced, and
// swept out when the outermost emission ends. The main list therefore never
// changes while a handler runs, which lets an emission walk it as a plain
// array: this is the hot path of every frame. Main thread only, like
// everything that handlers touch, so nothing here is locked or atomic.
// Internal to engine/reactive: streams and observable values are the public face.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/reactive/detail/handler_slot.h"
#include "engine/reactive/subscription.h"

namespace engine::detail {

template <class... Args>
class HandlerList : public HandlerListBase {
 public:
  // The id of the new handler; 0 (an id no handler has) once the list was abandoned.
  template <class F>
  std::uint64_t Add(F&& handler) {
    if (_abandoned) return 0;
    const std::uint64_t id = ++_nextId;
    if (_depth == 0) {
      _entries.emplace_back(std::forward<F>(handler), id);
    } else {
      // Kept apart (and on the heap) so that the running handlers do not move.
      _added.push_back(std::make_unique<Slot>(std::forward<F>(handler), id));
      _dirty = true;
    }
    ++_liveCount;
    return id;
  }

  // Adds a handler and runs it at once with `args`, as a one-handler emission.
  template <class F>
  std::uint64_t AddAndDeliver(F&& handler, const Args&... args) {
    const std::uint64_t id = Add(std::forward<F>(handler));
    if (id == 0) return 0;
    Slot& slot = _depth == 0 ? _entries.back() : *_added.back();
    const int outer = _depth;
    _depth = outer + 1;
    slot(args...);
    Finish(outer);
    return id;
  }

  void Remove(std::uint64_t id) override {
    Slot* slot = Find(*this, id);
    if (!slot || !slot->IsLive()) return;
    slot->Silence();
    --_liveCount;
    if (_depth == 0) Settle();
    else _dirty = true;
  }

  bool Has(std::uint64_t id) const override {
    const Slot* slot = Find(*this, id);
    return slot && slot->IsLive();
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
    for (auto& slot : _entries) slot.Silence();
    for (auto& slot : _added) slot->Silence();
    _liveCount = 0;
    return _depth > 0;
  }

  // Frees the list when its outermost emission ends.
  void KeepUntilIdle(std::shared_ptr<HandlerList> self) {
    _keepAlive = std::move(self);
    _dirty = true;
  }

 private:
  using Slot = HandlerSlot<Args...>;

  template <bool kLatestOnly>
  void Run(const Args&... args) {
    if (_depth == 0) [[likely]]
      RunOutermost<kLatestOnly>(args...);
    else RunNested<kLatestOnly>(args...);
  }

  // The hot path. At depth 0 nothing waits in _added (Settle emptied it), so
  // only the main list is walked; handlers added from here on go to _added and
  // wait for the next emission. The main list does not change before Settle.
  template <bool kLatestOnly>
  void RunOutermost(const Args&... args) {
    _depth = 1;
    std::uint64_t serial = 0;
    if constexpr (kLatestOnly) serial = ++_serial;
    Slot* const end = _entries.data() + _entries.size();
    for (Slot* slot = _entries.data(); slot != end; ++slot) {
      if constexpr (kLatestOnly) {
        if (_serial != serial) break;
      }
      (*slot)(args...);
    }
    Finish(0);
  }

  // An emission from inside a handler of this list: it also runs the
  // handlers added so far during the outer emissions.
  template <bool kLatestOnly>
  [[gnu::noinline]] void RunNested(const Args&... args) {
    const int outer = _depth;
    _depth = outer + 1;
    std::uint64_t serial = 0;
    if constexpr (kLatestOnly) serial = ++_serial;
    Slot* const end = _entries.data() + _entries.size();
    const std::size_t added = _added.size();
    for (Slot* slot = _entries.data(); slot != end; ++slot) {
      if constexpr (kLatestOnly) {
        if (_serial != serial) return Finish(outer);
      }
      (*slot)(args...);
    }
    for (std::size_t i = 0; i < added; ++i) {
      if constexpr (kLatestOnly) {
        if (_serial != serial) break;
      }
      (*_added[i])(args...);
    }
    Finish(outer);
  }

  void Finish(int outer) {
    _depth = outer;
    if (outer == 0 && _dirty) Settle();
  }

  // Only at depth 0: sweeps out silenced handlers and appends those added
  // during the emission. Ids grow with every Add, so the list stays sorted by id.
  void Settle() {
    _dirty = false;
    std::erase_if(_entries, [](const Slot& slot) { return !slot.IsLive(); });
    for (auto& slot : _added)
      if (slot->IsLive()) _entries.push_back(std::move(*slot));
    _added.clear();
    if (_keepAlive) {
      auto last = std::move(_keepAlive);  // frees this list: nothing may follow
    }
  }

  // Entries are sorted by id; the few added during an emission are searched one by one.
  template <class Self>
  static auto Find(Self& self, std::uint64_t id) {
    using Result = std::conditional_t<std::is_const_v<Self>, const Slot*, Slot*>;
    auto it = std::lower_bound(self._entries.begin(), self._entries.end(), id,
                               [](const Slot& slot, std::uint64_t key) { return slot.Id() < key; });
    if (it != self._entries.end() && it->Id() == id) return Result{&*it};
    for (auto& slot : self._added)
      if (slot->Id() == id) return Result{slot.get()};
    return Result{nullptr};
  }

  std::vector<Slot> _entries;
  std::vector<std::unique_ptr<Slot>> _added;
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
