/*
 * Passes one registry through the Register function of each component in turn, so the names and
 * fields that scene files use stay defined beside each class.
 */
#include "games/physics/physics_prototypes_types.h"

#include "engine/content/type_registry.h"
#include "games/physics/ball.h"
#include "games/physics/camera_rect_selector.h"
#include "games/physics/follow_target.h"
#include "games/physics/joystick_move.h"
#include "games/physics/obstacle.h"
#include "games/physics/ragdoll_controller.h"
#include "games/physics/ragdoll_kick.h"
#include "games/physics/ship_game.h"
#include "games/physics/snake_controller.h"
#include "games/physics/snake_game_manager.h"

void RegisterPhysicsPrototypeTypes(engine::TypeRegistry& types) {
  // This function's own address is the key, so a repeated call on the same registry returns here
  // before registering a component twice.
  if (!types.FirstRegistration(&RegisterPhysicsPrototypeTypes)) return;
  Ball::Register(types);
  RagdollController::Register(types);
  RagdollKick::Register(types);
  JoystickMove::Register(types);
  ShipGame::Register(types);
  CameraRectSelector::Register(types);
  FollowTarget::Register(types);
  Obstacle::Register(types);
  SnakeController::Register(types);
  SnakeGameManager::Register(types);
}
