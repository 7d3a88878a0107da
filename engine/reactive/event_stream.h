#pragma once
// Multicast event streams: Signal (no payload) and Stream<T>.
//
// Emit runs every handler synchronously, in subscription order, inside the
// emitting call. The handlers that run are those subscribed when the
// emission began: one subscribed during an emission first runs at the next
// emission (a nested, re-entrant one included), and one disposed during an
// emission no longer runs. A handler that throws is logged and the others
// still run. Where and Delay give sources to subscribe to.
//
// A stream makes its handler list on the first Subscribe, so the many
// streams nobody listens to (most states' ticks, most pieces' touches) cost
// no allocation. A stream destroyed while it emits stops calling handlers
// and frees its list when that emission returns.
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>

#include "engine/reactive/detail/handler_list.h"
#include "engine/reactive/source.h"
#include "engine/reactive/subscription.h"

namespace engine {

template <class... Args>
class EventStream {
 public:
  using Handler = std::function<void(const Args&...)>;
  using Predicate = std::function<bool(const Args&...)>;

  EventStream() noexcept = default;
  // A copy is a new stream without handlers: subscriptions belong to the
  // stream they were made on, so a component copied from a template starts
  // unwired, as a freshly created one does.
  EventStream(const EventStream&) noexcept {}
  // A move takes the handlers along; subscriptions stay valid.
  EventStream(EventStream&&) noexcept = default;
  EventStream& operator=(const EventStream&) = delete;
  EventStream& operator=(EventStream&&) = delete;
  ~EventStream() { detail::ReleaseList(_list); }

  // Takes any callable (a lambda is stored as it is, without a
  // std::function around it). Throws std::invalid_argument for an empty one.
  template <class F>
  requires std::invocable<F&, const Args&...> Subscription Subscribe(F&& handler) {
    detail::RequireCallable(handler, "Subscribe");
    auto& list = List();
    return {list, list->Add(std::forward<F>(handler))};
  }

  void Emit(const Args&... args) {
    if (_list) _list->Emit(args...);
  }

  std::size_t HandlerCount() const { return _list ? _list->Count() : 0; }

  Source<Args...> AsSource() {
    std::weak_ptr<detail::HandlerList<Args...>> weak = List();
    return Source<Args...>([weak](Handler handler) -> Subscription {
      auto list = weak.lock();
      if (!list) return {};
      return {list, list->Add(std::move(handler))};
    });
  }
  Source<Args...> Where(Predicate predicate) { return AsSource().Where(std::move(predicate)); }
  Source<Args...> Delay(float seconds) { return AsSource().Delay(seconds); }

 private:
  const std::shared_ptr<detail::HandlerList<Args...>>& List() {
    if (!_list) _list = std::make_shared<detail::HandlerList<Args...>>();
    return _list;
  }

  std::shared_ptr<detail::HandlerList<Args...>> _list;
};

using Signal = EventStream<>;
template <class T>
using Stream = EventStream<T>;

}  // namespace engine
