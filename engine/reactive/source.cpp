/*
 * Ties delayed delivery to the current app's scheduler and to heap-made life tokens; EndLife
 * clears the alive flag before Release, after which the token may be gone.
 */
#include "engine/reactive/source.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/task/scheduler.h"

namespace engine::detail {

void ReserveDelayed() {
  if (Context::HasCurrent()) Scheduler::Current().Reserve(1);
}

LifeToken* NewLife() { return new LifeToken; }

void EndLife(LifeToken* life) {
  life->alive = false;
  life->Release();
}

void ScheduleDelayed(float seconds, std::function<void()> action, LifeToken* owner) {
  Scheduler::Current().After(seconds, std::move(action), owner);
}

}  // namespace engine::detail
