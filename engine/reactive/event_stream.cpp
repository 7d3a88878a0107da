/*
 * Logs handler exceptions and passes delayed actions to the current app's scheduler.
 */
#include "engine/reactive/event_stream.h"

#include "engine/core/app.h"
#include "engine/core/component_calls.h"

namespace engine::detail {

// Call inside a catch block; elsewhere std::current_exception() is null.
void ReportHandlerException() { LogCaughtException("stream handler", std::current_exception()); }

void ScheduleDelayed(float seconds, std::function<void()> action) {
  App::Current().GetScheduler().After(seconds, std::move(action));
}

}  // namespace engine::detail
