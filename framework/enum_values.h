#pragma once
// Every value of a state enumeration, in ascending order of value. C++ cannot
// list an enumeration's values by itself, so each game states them once,
// next to its enum, in one line:
//
//   template <> struct GameSystem::EnumValues<ShipState>
//       : GameSystem::EnumValueList<ShipState::Idle, ShipState::Move, ShipState::Attack, ShipState::Dead> {};
//
// The list may be written in any order; Values comes out sorted. Two names
// with one value stay in the list twice, so the state machine refuses them
// as a duplicate key instead of hiding the mistake.
#include <algorithm>
#include <array>
#include <type_traits>

namespace GameSystem {

// Specialised by each game for its enumeration; left undefined on purpose.
template <class T>
struct EnumValues;

template <auto First, decltype(First)... Rest>
requires std::is_enum_v<decltype(First)>
struct EnumValueList {
  using Enum = decltype(First);
  static constexpr std::array<Enum, 1 + sizeof...(Rest)> Values = [] {
    std::array<Enum, 1 + sizeof...(Rest)> values{First, Rest...};
    std::sort(values.begin(), values.end(), [](Enum a, Enum b) {
      return static_cast<std::underlying_type_t<Enum>>(a) < static_cast<std::underlying_type_t<Enum>>(b);
    });
    return values;
  }();
};

// An enumeration that a state machine can be built over: its values are listed.
template <class T>
concept StateEnum = std::is_enum_v<T> && requires {
  {EnumValues<T>::Values.size()};
  { EnumValues<T>::Values[0] } -> std::convertible_to<T>;
};

}  // namespace GameSystem
