#pragma once
// Source: something a handler can subscribe to, such as a stream itself or a
// stream seen through Where and Delay. A source refers to its stream weakly:
// subscribing through a source whose stream is gone gives an inactive
// subscription. Sources are meant to be subscribed to at once, as in
// stream.Where(p).Subscribe(h).
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/reactive/detail/handler_call.h"
#include "engine/reactive/subscription.h"

namespace engine {

struct LifeToken;

namespace detail {

// Room in the current app's scheduler for one more pending call (none without an app).
void ReserveDelayed();
// A life token of its own, alive until EndLife, which gives up its holder's share.
LifeToken* NewLife();
void EndLife(LifeToken* life);
// Runs `action` after `seconds` of game time on the main loop of the current
// app, unless `owner` has ended by then.
void ScheduleDelayed(float seconds, std::function<void()> action, LifeToken* owner);

// A delayed subscription's handler and the life its pending calls watch.
template <class Handler>
struct DelayedHandler : std::enable_shared_from_this<DelayedHandler<Handler>> {
  explicit DelayedHandler(Handler h) : handler(std::move(h)), life(NewLife()) {}
  ~DelayedHandler() { EndLife(life); }
  DelayedHandler(const DelayedHandler&) = delete;
  DelayedHandler& operator=(const DelayedHandler&) = delete;
  Handler handler;
  LifeToken* life;
};

}  // namespace detail

template <class... Args>
class Source {
 public:
  using Handler = std::function<void(const Args&...)>;
  using Predicate = std::function<bool(const Args&...)>;
  using SubscribeFn = std::function<Subscription(Handler)>;

  explicit Source(SubscribeFn subscribe) : _subscribe(std::move(subscribe)) {
    detail::RequireCallable(_subscribe, "Source");
  }

  Subscription Subscribe(Handler handler) const {
    detail::RequireCallable(handler, "Subscribe");
    return _subscribe(std::move(handler));
  }

  // Passes on only what the predicate accepts, asked at emission time, so it
  // can read the caller's fields as they are then.
  Source Where(Predicate predicate) const {
    detail::RequireCallable(predicate, "Where");
    return Source([inner = _subscribe, predicate = std::move(predicate)](Handler handler) {
      return inner([predicate, handler = std::move(handler)](const Args&... args) {
        if (predicate(args...)) handler(args...);
      });
    });
  }

  // Runs the handler `seconds` of game time after each emission, with the
  // emitted values. A call still pending when the subscription is disposed,
  // or when the stream goes away with its owner, does not run.
  Source Delay(float seconds) const {
    if (!std::isfinite(seconds) || seconds < 0)
      throw std::invalid_argument("Delay: seconds must be finite and not negative, got " + std::to_string(seconds));
    return Source([inner = _subscribe, seconds](Handler handler) {
      // Only the subscribed entry owns the handler; pending calls watch its
      // life. Disposing the subscription, or the stream going, frees the
      // entry and ends that life, which leaves those calls nothing to run.
      // A pending call holds no more than the entry's address and the values
      // (none for a signal), small enough to be kept without the heap.
      auto owned = std::make_shared<detail::DelayedHandler<Handler>>(std::move(handler));
      // Room for a pending call made now, as the subscription is (when its
      // scene loads), so that a call scheduled alone (a level's delayed
      // restart) does not grow the scheduler's list in play.
      detail::ReserveDelayed();
      return inner([owned, seconds](const Args&... args) {
        detail::DelayedHandler<Handler>* entry = owned.get();
        detail::ScheduleDelayed(
            seconds,
            [entry, args...] {
              // Run only while its life lasts, so the entry is there; held
              // for the call, so that the handler may dispose of its own subscription.
              const auto held = entry->shared_from_this();
              detail::InvokeHandler(held->handler, args...);
            },
            entry->life);
      });
    });
  }

 private:
  SubscribeFn _subscribe;
};

}  // namespace engine
