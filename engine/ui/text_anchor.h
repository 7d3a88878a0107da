#pragma once
// Where content sits in a rectangle: three rows (upper, middle, lower) of
// three columns (left, centre, right). value % 3 is the column, value / 3 the row.

namespace engine {

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8
};

// 0 left, 0.5 centre, 1 right.
constexpr float HorizontalPlace(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// 0 upper, 0.5 middle, 1 lower.
constexpr float VerticalPlace(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace engine
