#pragma once
// The states of the ship scene. Only Idle has behaviour: the ship follows finger drags there.
#include "framework/enum_values.h"

enum class ShipState : int { Idle = 0, Move = 1, Attack = 2, Dead = 3 };

template <>
struct GameSystem::EnumValues<ShipState>
    : GameSystem::EnumValueList<ShipState::Idle, ShipState::Move, ShipState::Attack, ShipState::Dead> {};
