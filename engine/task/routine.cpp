#include "engine/task/routine.h"

#include <stdexcept>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/task/scheduler.h"

namespace engine {

namespace detail {

// One routine: its task and its owner. The scheduler holds it while it
// runs and frees it (with the task's frame) once it is over.
class RoutineState : public Scheduler::Held {
 public:
  RoutineState(Component& owner, Task<void> task) : _task(std::move(task)), _owner(owner.Life()), _component(&owner) {
    auto& promise = _task._handle.promise();
    if (promise.HasAwaiter()) throw std::invalid_argument("StartRoutine: the task is awaited by another task");
    _owner->Retain();
    promise.LeadRoutine(*this);
  }
  ~RoutineState() override {
    _task = {};  // the frame goes while the owner's token is still held
    _owner->Release();
  }

  bool IsHalted() const { return _stopped || !_owner->alive; }
  bool IsOver() const override { return _ended || IsHalted(); }
  void Stop() { _stopped = true; }
  void Ended(std::exception_ptr error) {
    _ended = true;
    if (error)
      LogCaughtException(_component->GetGameObject().Name() + "/" + _component->TypeName() + " routine", error);
  }

 private:
  Task<void> _task;
  LifeToken* _owner;
  Component* _component;  // valid while the owner is alive, which a running routine's is
  bool _stopped = false;
  bool _ended = false;
};

bool IsHalted(const RoutineState& routine) { return routine.IsHalted(); }
void OnRoutineTaskEnded(RoutineState& routine, std::exception_ptr error) { routine.Ended(std::move(error)); }

}  // namespace detail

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
  Scheduler::Current().Hold(state);
  return Routine(state);
}

}  // namespace engine
