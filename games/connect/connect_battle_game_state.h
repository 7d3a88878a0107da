#pragma once
// The screens of the connect battle game, in the order the scene starts them.
#include "framework/enum_values.h"

enum class ConnectBattleGameState { Title = 0, Play = 1, Result = 2 };

template <>
struct GameSystem::EnumValues<ConnectBattleGameState>
    : GameSystem::EnumValueList<ConnectBattleGameState::Title, ConnectBattleGameState::Play,
                                ConnectBattleGameState::Result> {};
