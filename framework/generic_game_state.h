#pragma once
// The ready-made state enumeration for games that need no states of their own.
#include "framework/enum_values.h"

namespace GameSystem {

enum class GenericGameState : int { Start = 0, Playing = 1, Pause = 2, End = 3 };

template <>
struct EnumValues<GenericGameState> : EnumValueList<GenericGameState::Start, GenericGameState::Playing,
                                                    GenericGameState::Pause, GenericGameState::End> {};

}  // namespace GameSystem
