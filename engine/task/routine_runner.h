#pragma once
// Keeps the running routines of the app and frees each one's coroutine at
// the end of the frame in which it ended: no coroutine of ours runs then,
// so no frame is destroyed while it is on the stack.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/subsystem.h"
#include "engine/task/task.h"

namespace engine {

class App;

namespace detail {

class RoutineState {
 public:
  RoutineState(Component& owner, Task<void> task);
  ~RoutineState();
  RoutineState(const RoutineState&) = delete;
  RoutineState& operator=(const RoutineState&) = delete;

  // Halted routines are never resumed again.
  bool IsHalted() const { return _stopped || !_owner->alive; }
  bool IsOver() const { return IsHalted() || _ended; }
  void Stop() { _stopped = true; }
  void Ended(std::exception_ptr error);

 private:
  Task<void> _task;
  LifeToken* _owner;
  Component* _component;  // valid while _owner is alive
  bool _stopped = false;
  bool _ended = false;
};

}  // namespace detail

class RoutineRunner : public Subsystem {
 public:
  // The runner of `app`, made when the first routine starts.
  static RoutineRunner& Of(App& app);

  void Keep(std::shared_ptr<detail::RoutineState> routine) { _routines.push_back(std::move(routine)); }
  std::size_t Count() const { return _routines.size(); }

  void EndOfFrame() override;

 private:
  std::vector<std::shared_ptr<detail::RoutineState>> _routines;
  std::vector<std::shared_ptr<detail::RoutineState>> _over;  // kept for its capacity
};

}  // namespace engine
