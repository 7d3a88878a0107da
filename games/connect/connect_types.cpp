/*
 * Registers the game's component types with the engine's registry, once per registry.
 */
#include "games/connect/connect_types.h"

#include "engine/content/type_registry.h"
#include "games/connect/connect_battle_game_manager.h"
#include "games/connect/connect_object.h"
#include "games/connect/number_ui.h"
#include "games/connect/text_ui_panel.h"

void RegisterConnectTypes(engine::TypeRegistry& types) {
  // The function's own address is the key, so a repeated call registers nothing twice.
  if (!types.FirstRegistration(&RegisterConnectTypes)) return;
  ConnectObject::Register(types);
  NumberUI::Register(types);
  TextUIPanel::Register(types);
  ConnectBattleGameManager::Register(types);
}
