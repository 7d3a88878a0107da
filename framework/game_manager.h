#pragma once
// The scene driver base: the one component of a game scene that owns its
// state machine. On Awake it builds the machine with one state per value of
// the game's enumeration and enters the lowest; from then on it forwards the
// frame, physics-step and after-frame calls to the machine. The subclass
// wires the game to the states in its Start.
#include <memory>
#include <stdexcept>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/scene_director.h"
#include "framework/enum_values.h"
#include "framework/state_machine.h"

namespace GameSystem {

template <StateEnum T>
class GameManager : public engine::Component {
 public:
  StateMachine<T>& GetStateMachine() const {
    if (!_stateMachine) throw std::logic_error("GameManager: the state machine does not exist before Awake");
    return *_stateMachine;
  }

 protected:
  GameManager() = default;

  // A subclass that extends Awake calls this first; one that overrides
  // SetStateMachine changes how the machine is built but keeps this hook.
  void Awake() override { SetStateMachine(); }

  virtual void SetStateMachine() {
    _stateMachine = std::make_unique<StateMachine<T>>();
    for (T value : EnumValues<T>::Values) _stateMachine->AddState(value);
    // The lowest value is entered now, before any Start can subscribe to it.
    _stateMachine->Initialize(EnumValues<T>::Values.front());
  }

  void Update() override { _stateMachine->Tick(); }
  void FixedUpdate() override { _stateMachine->PhysicsTick(); }
  void LateUpdate() override { _stateMachine->LateTick(); }

  // The finger events outlive every scene; the machine stops listening with its driver.
  void OnDestroy() override {
    if (_stateMachine) _stateMachine->UnsubscribeTouch();
  }

  // Loads the active scene again by name: this driver goes with the old
  // scene, and a fresh copy starts from its Awakes.
  void RetryScene() { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().Name()); }

 private:
  std::unique_ptr<StateMachine<T>> _stateMachine;
};

}  // namespace GameSystem
