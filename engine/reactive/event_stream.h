#pragma once
// Multicast event streams: Signal (no payload) and Stream<T>.
//
// Emit runs every handler synchronously, in subscription order, inside the
// emitting call. The handlers that run are those subscribed when the
// emission began: one subscribed during an emission first runs at the next
// emission (a nested, re-entrant one included), and one disposed during an
// emission no longer runs. A handler that throws is logged and the others
// still run. Where and Delay give sources to subscribe to.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/reactive/subscription.h"

namespace engine {

namespace detail {

void ReportHandlerException();
// Runs `action` after `seconds` of game time on the main loop.
void ScheduleDelayed(float seconds, std::function<void()> action);

template <class... Args>
class HandlerList final : public HandlerListBase {
 public:
  using Handler = std::function<void(const Args&...)>;

  std::uint64_t Add(Handler handler) {
    auto entry = std::make_unique<Entry>();
    entry->handler = std::move(handler);
    entry->id = ++_nextId;
    _entries.push_back(std::move(entry));
    return _nextId;
  }

  void Remove(std::uint64_t id) override {
    for (auto& e : _entries)
      if (e->id == id && e->live) {
        e->live = false;
        if (_depth == 0)
          Compact();
        else
          _dirty = true;
        return;
      }
  }

  bool Has(std::uint64_t id) const override {
    for (auto& e : _entries)
      if (e->id == id) return e->live;
    return false;
  }

  void Emit(const Args&... args) {
    const std::size_t count = _entries.size();
    ++_depth;
    for (std::size_t i = 0; i < count; ++i) {
      // Entries live on the heap, so a handler keeps its address while the list grows under it.
      Entry* e = _entries[i].get();
      if (!e->live) continue;
      try {
        e->handler(args...);
      } catch (...) {
        ReportHandlerException();
      }
    }
    if (--_depth == 0 && _dirty) Compact();
  }

  std::size_t Count() const {
    std::size_t n = 0;
    for (auto& e : _entries) n += e->live ? 1 : 0;
    return n;
  }

 private:
  struct Entry {
    Handler handler;
    std::uint64_t id = 0;
    bool live = true;
  };

  void Compact() {
    std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return !e->live; });
    _dirty = false;
  }

  std::vector<std::unique_ptr<Entry>> _entries;
  std::uint64_t _nextId = 0;
  int _depth = 0;
  bool _dirty = false;
};

}  // namespace detail

// Something handlers can subscribe to: a stream itself, or a stream seen
// through Where and Delay. A source refers to its stream, so it is meant to
// be subscribed to at once, as in stream.Where(p).Subscribe(h).
template <class... Args>
class Source {
 public:
  using Handler = std::function<void(const Args&...)>;
  using SubscribeFn = std::function<Subscription(Handler)>;

  explicit Source(SubscribeFn subscribe) : _subscribe(std::move(subscribe)) {}

  Subscription Subscribe(Handler handler) const { return _subscribe(std::move(handler)); }

  // Passes on only what the predicate accepts, tested at emission time.
  Source Where(std::function<bool(const Args&...)> predicate) const {
    auto inner = _subscribe;
    return Source([inner, predicate](Handler handler) {
      return inner([predicate, handler](const Args&... args) {
        if (predicate(args...)) handler(args...);
      });
    });
  }

  // Runs handlers `seconds` of game time after each emission, with the
  // emitted values; a handler whose subscription (or stream) is gone by then does not run.
  Source Delay(float seconds) const {
    auto inner = _subscribe;
    return Source([inner, seconds](Handler handler) {
      // Each scheduled call checks the subscription itself: disposing it, or
      // the stream going away with its owner, cancels what is still pending.
      auto subscription = std::make_shared<Subscription>();
      *subscription = inner([seconds, handler, subscription](const Args&... args) {
        detail::ScheduleDelayed(seconds, [handler, subscription, args...] {
          if (subscription->IsActive()) handler(args...);
        });
      });
      return *subscription;
    });
  }

 private:
  SubscribeFn _subscribe;
};

template <class... Args>
class EventStream {
 public:
  using Handler = std::function<void(const Args&...)>;

  EventStream() : _list(std::make_shared<detail::HandlerList<Args...>>()) {}
  EventStream(const EventStream&) = delete;
  EventStream& operator=(const EventStream&) = delete;

  Subscription Subscribe(Handler handler) { return {_list, _list->Add(std::move(handler))}; }
  void Emit(const Args&... args) { _list->Emit(args...); }
  std::size_t HandlerCount() const { return _list->Count(); }

  Source<Args...> AsSource() {
    std::weak_ptr<detail::HandlerList<Args...>> weak = _list;
    return Source<Args...>([weak](Handler handler) -> Subscription {
      auto list = weak.lock();
      if (!list) return {};
      return {list, list->Add(std::move(handler))};
    });
  }
  Source<Args...> Where(std::function<bool(const Args&...)> predicate) { return AsSource().Where(std::move(predicate)); }
  Source<Args...> Delay(float seconds) { return AsSource().Delay(seconds); }

 private:
  std::shared_ptr<detail::HandlerList<Args...>> _list;
};

using Signal = EventStream<>;
template <class T>
using Stream = EventStream<T>;

}  // namespace engine
