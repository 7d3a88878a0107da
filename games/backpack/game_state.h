#pragma once
// The board's state enumeration, and the feedback states a grid cell could
// show (named for later; nothing assigns them yet).
#include "framework/enum_values.h"

enum class GameState : int { Title = 0, Game = 1, Result = 2 };

template <>
struct GameSystem::EnumValues<GameState>
    : GameSystem::EnumValueList<GameState::Title, GameState::Game, GameState::Result> {};

enum class PlaceState : int { Empty = 0, Allocable = 1, BlockedBag = 2, BlockedItem = 3 };
