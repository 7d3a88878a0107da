#pragma once
// ShipGame: the scene driver of the ship scene. Its machine starts in Idle
// and stays there; every finger update while a finger is down reaches the
// ship's mover as one movement step.
#include "engine/core/handle.h"
#include "framework/game_manager.h"
#include "games/physics/joystick_move.h"
#include "games/physics/ship_state.h"

namespace engine {
class TypeRegistry;
}

class ShipGame : public GameSystem::GameManager<ShipState> {
 public:
  static void Register(engine::TypeRegistry& types);

 protected:
  void Start() override;

 private:
  engine::Handle<JoystickMove> _joystickMove;
};
