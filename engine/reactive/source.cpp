/*
 * Queues each delayed action on the scheduler current at emission, not at subscription.
 */
#include "engine/reactive/source.h"

#include "engine/core/context.h"
#include "engine/task/scheduler.h"

namespace engine::detail {

void ScheduleDelayed(float seconds, std::function<void()> action) {
  Scheduler::Current().After(seconds, std::move(action));
}

}  // namespace engine::detail
