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

namespace detail {

// Runs `action` after `seconds` of game time on the main loop of the current app.
void ScheduleDelayed(float seconds, std::function<void()> action);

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
      // Only the subscribed entry owns the handler; pending calls hold it
      // weakly. Disposing the subscription, or the stream going, frees the
      // entry and with it the handler, which leaves those calls nothing to run.
      auto shared = std::make_shared<Handler>(std::move(handler));
      return inner([shared, seconds](const Args&... args) {
        detail::ScheduleDelayed(seconds, [weak = std::weak_ptr<Handler>(shared), args...] {
          if (auto alive = weak.lock()) detail::InvokeHandler(*alive, args...);
        });
      });
    });
  }

 private:
  SubscribeFn _subscribe;
};

}  // namespace engine
