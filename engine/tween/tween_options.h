#pragma once
// The choices a tween is made with besides its ease: how its loops repeat
// and which way a rotation turns.
#include <cstdint>

namespace engine {

enum class LoopType : std::uint8_t {
  Restart,  // every loop plays from the start values again
  Yoyo,     // every other loop plays backwards, back and forth
};

enum class RotateMode : std::uint8_t {
  Shortest,  // the shortest way between the two orientations
  FullTurn,  // the Euler angles themselves are interpolated, so 360 degrees is a whole turn
};

}  // namespace engine
