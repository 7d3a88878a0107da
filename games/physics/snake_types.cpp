/*
 * Registers the rope snake's four component types, taking an already registered SnakeController as
 * the sign that an earlier call has added them all.
 */
#include "games/physics/snake_types.h"

#include "engine/content/type_registry.h"
#include "games/physics/follow_target.h"
#include "games/physics/obstacle.h"
#include "games/physics/snake_controller.h"
#include "games/physics/snake_game_manager.h"

void RegisterSnakeTypes(engine::TypeRegistry& types) {
  if (types.Find<SnakeController>()) return;
  Obstacle::Register(types);
  FollowTarget::Register(types);
  SnakeController::Register(types);
  SnakeGameManager::Register(types);
}
