#pragma once
// The state machine of a game scene, keyed by the game's state enumeration.
// It owns one State per value, knows the current one, emits the exit and
// enter streams on a change and routes ticks and the app-wide finger events
// to the current state only. Game code subscribes to particular states once
// and never asks which state is current.
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/input/fingers.h"
#include "engine/reactive/subscription.h"
#include "framework/state.h"

namespace GameSystem {

namespace detail {
// Errors name the enumeration and the offending value, so a number cast to
// the enumeration by mistake is easy to find in the log.
[[noreturn]] void ThrowMissingState(const std::type_info& enumType, std::int64_t value);
[[noreturn]] void ThrowDuplicateState(const std::type_info& enumType, std::int64_t value);
}  // namespace detail

template <class T>
requires std::is_enum_v<T>
class StateMachine {
 public:
  StateMachine() = default;
  // The touch handlers point at this machine: it stays where it was made.
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;
  // Handlers of an app-wide event must not outlive the machine they call.
  ~StateMachine() { UnsubscribeTouch(); }

  // Throws std::invalid_argument when `type` is already present.
  void AddState(T type) {
    if (!_gameStates.try_emplace(type).second) detail::ThrowDuplicateState(typeid(T), Number(type));
  }

  // Enters `state` and (re)subscribes to the finger events, one subscription
  // per event however often it is called.
  void Initialize(T state) {
    State& entered = Find(state);
    _state = state;
    entered.OnEnter.Emit();
    UnsubscribeTouch();
    _fingerUp = engine::Touch::OnFingerUp().Subscribe([this](const engine::Finger& f) { Release(f); });
    _fingerDown = engine::Touch::OnFingerDown().Subscribe([this](const engine::Finger& f) { Press(f); });
    _fingerUpdate = engine::Touch::OnFingerUpdate().Subscribe([this](const engine::Finger& f) { Drag(f); });
  }

  T GetCurrentState() const { return _state; }

  // Leaves the current state and enters `state`, unless they are equal. A
  // value that was never added throws std::out_of_range before anything is emitted.
  void ChangeState(T state) {
    if (state == _state) return;
    State& next = Find(state);
    Find(_state).OnExit.Emit();
    _state = state;
    next.OnEnter.Emit();
  }

  // Throws std::out_of_range when `state` was never added.
  State& GetState(T state) { return Find(state); }

  void Tick() { Find(_state).OnTick.Emit(); }
  void PhysicsTick() { Find(_state).OnPhysicsTick.Emit(); }
  void LateTick() { Find(_state).OnLateTick.Emit(); }

  // One pressed flag for the whole machine, not one per finger: lifting any
  // finger stops the drag of all of them until the next finger goes down.
  void Press(const engine::Finger& finger) {
    State& current = Find(_state);
    _isPressed = true;
    current.OnPressed.Emit(finger);
  }
  void Release(const engine::Finger& finger) {
    State& current = Find(_state);
    _isPressed = false;
    current.OnReleased.Emit(finger);
  }
  void Drag(const engine::Finger& finger) {
    if (!_isPressed) return;
    Find(_state).OnDrag.Emit(finger);
  }
  // No touch event leads here; game code calls it when it recognises a flick.
  void Flick(const engine::Finger& finger) { Find(_state).OnFlicked.Emit(finger); }

  // Withdraws the finger handlers, in the order finger up, down, update. The
  // scene driver calls this when it is destroyed, so a machine whose scene is
  // gone never runs that scene's handlers again.
  void UnsubscribeTouch() {
    _fingerUp.Dispose();
    _fingerDown.Dispose();
    _fingerUpdate.Dispose();
  }

 private:
  static std::int64_t Number(T value) {
    return static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(value));
  }

  State& Find(T state) {
    auto it = _gameStates.find(state);
    if (it == _gameStates.end()) detail::ThrowMissingState(typeid(T), Number(state));
    return it->second;
  }

  std::map<T, State> _gameStates;  // node-based: a State keeps its address while handlers run
  T _state{};
  bool _isPressed = false;
  engine::Subscription _fingerUp;
  engine::Subscription _fingerDown;
  engine::Subscription _fingerUpdate;
};

}  // namespace GameSystem
