#include "engine/task/routine.h"

#include <stdexcept>

#include "engine/core/app.h"
#include "engine/task/routine_runner.h"

namespace engine {

void Routine::Stop() {
  if (auto state = _state.lock()) state->Stop();
}

bool Routine::IsRunning() const {
  auto state = _state.lock();
  return state && !state->IsOver();
}

Routine StartRoutine(Component& owner, Task<void> task) {
  if (!task.IsValid()) throw std::invalid_argument("StartRoutine: the task is empty");
  auto state = std::make_shared<detail::RoutineState>(owner, std::move(task));
  if (state->IsOver()) return {};
  RoutineRunner::Of(App::Current()).Keep(state);
  return Routine(state);
}

}  // namespace engine

