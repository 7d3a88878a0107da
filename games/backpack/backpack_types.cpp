/*
 * Registers the game's shape assets and UI components in one guarded pass.
 */
#include "games/backpack/backpack_types.h"

#include "engine/content/type_registry.h"
#include "games/backpack/backpack_object.h"
#include "games/backpack/game_manager.h"
#include "games/backpack/ui_backpack_object.h"
#include "games/backpack/ui_place_check.h"

void RegisterBackpackTypes(engine::TypeRegistry& types) {
  // The function's own address is the key that marks this pass as done.
  if (!types.FirstRegistration(&RegisterBackpackTypes)) return;
  // The base goes first, since Bag and Item name it as their Base.
  BackpackObject::Register(types);
  Bag::Register(types);
  Item::Register(types);
  BackpackObjectPool::Register(types);
  UIBackpackObject::Register(types);
  UIPlaceCheck::Register(types);
  backpack::GameManager::Register(types);
}
