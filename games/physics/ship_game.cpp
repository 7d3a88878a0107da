#include "games/physics/ship_game.h"

#include "engine/content/type_registry.h"
#include "engine/input/finger.h"

void ShipGame::Register(engine::TypeRegistry& types) {
  types.Component<ShipGame>("ShipGame").Field("_joystickMove", &ShipGame::_joystickMove);
}

void ShipGame::Start() {
  GetStateMachine().GetState(ShipState::Idle).OnDrag.Subscribe([this](const engine::Finger& finger) {
    // The mover is the scene's; should it be gone, the drag has nothing left to move.
    if (JoystickMove* mover = _joystickMove.Get()) mover->Move(finger);
  });
}
