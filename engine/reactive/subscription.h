#pragma once
// What Subscribe returns. Keep it only to stop early: dropping it does not
// unsubscribe, since game subscriptions live as long as the stream's owner.
#include <cstdint>
#include <memory>

namespace engine {

namespace detail {
class HandlerListBase {
 public:
  virtual ~HandlerListBase() = default;
  virtual void Remove(std::uint64_t id) = 0;
  virtual bool Has(std::uint64_t id) const = 0;
};
}  // namespace detail

class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<detail::HandlerListBase> list, std::uint64_t id) : _list(std::move(list)), _id(id) {}

  // Safe after the stream is gone and when called twice.
  void Dispose() {
    if (auto list = _list.lock()) list->Remove(_id);
    _list.reset();
  }
  bool IsActive() const {
    auto list = _list.lock();
    return list && list->Has(_id);
  }

 private:
  std::weak_ptr<detail::HandlerListBase> _list;
  std::uint64_t _id = 0;
};

}  // namespace engine
