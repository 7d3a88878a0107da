#pragma once
// The board's state enumeration, and the feedback states a grid cell could
// show (named for later; nothing assigns them yet).
#include "framework/enum_values.h"

namespace backpack {

enum class GameState : int { Title = 0, Game = 1, Result = 2 };

enum class PlaceState : int { Empty = 0, Allocable = 1, BlockedBag = 2, BlockedItem = 3 };

}  // namespace backpack

template <>
struct GameSystem::EnumValues<backpack::GameState>
    : GameSystem::EnumValueList<backpack::GameState::Title, backpack::GameState::Game, backpack::GameState::Result> {};
