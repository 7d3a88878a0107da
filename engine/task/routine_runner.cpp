/*
 * Binds a task to its owner component and, at the end of a frame, drops the routines that are
 * over. Stopping or ending one only marks it; its coroutine stays allocated while the runner holds
 * it.
 */
#include "engine/task/routine_runner.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/component_calls.h"
#include "engine/core/game_object.h"

namespace engine {

namespace detail {

RoutineState::RoutineState(Component& owner, Task<void> task)
    : _task(std::move(task)), _owner(owner.Life()), _component(&owner) {
  auto& promise = _task._handle.promise();
  // Checked before Retain: a constructor that throws never reaches the destructor, so the token
  // would stay retained.
  if (promise.HasAwaiter()) throw std::invalid_argument("StartRoutine: the task is awaited by another task");
  _owner->Retain();
  // May call Ended right here, so the members that uses must already be set.
  promise.LeadRoutine(*this);
}

RoutineState::~RoutineState() {
  _task = {};  // the frame goes while the owner's token is still held
  _owner->Release();
}

void RoutineState::Ended(std::exception_ptr error) {
  _ended = true;
  if (error) LogCaughtException(_component->GetGameObject().Name() + "/" + _component->TypeName() + " routine", error);
}

bool IsHalted(const RoutineState& routine) { return routine.IsHalted(); }
void OnRoutineTaskEnded(RoutineState& routine, std::exception_ptr error) { routine.Ended(std::move(error)); }

}  // namespace detail

RoutineRunner& RoutineRunner::Of(App& app) {
  if (auto* runner = app.Find<RoutineRunner>()) return *runner;
  return app.Add(std::make_unique<RoutineRunner>());
}

void RoutineRunner::EndOfFrame() {
  // Running routines keep their order: if only B of A, B, C is over, A, C stay and B moves out.
  auto over = std::stable_partition(_routines.begin(), _routines.end(), [](auto& r) { return !r->IsOver(); });
  if (over == _routines.end()) return;
  std::move(over, _routines.end(), std::back_inserter(_over));
  _routines.erase(over, _routines.end());
  // Freed from a list of their own: a frame's destructors may start routines.
  _over.clear();
}

}  // namespace engine
