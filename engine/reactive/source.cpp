#include "engine/reactive/source.h"

#include "engine/core/app.h"

namespace engine::detail {

void ScheduleDelayed(float seconds, std::function<void()> action) {
  App::Current().GetScheduler().After(seconds, std::move(action));
}

}  // namespace engine::detail
