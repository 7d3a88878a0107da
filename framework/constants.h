#pragma once
// App-wide constants of the games.
#include <array>

namespace GameSystem {

struct Constants {
  // The upper-case letters A to Z, in order; the connect game sizes a piece's palette by it.
  static constexpr std::array<char, 26> Alphabet = [] {
    std::array<char, 26> letters{};
    for (int i = 0; i < 26; ++i) letters[static_cast<std::size_t>(i)] = static_cast<char>('A' + i);
    return letters;
  }();
};

}  // namespace GameSystem
