#pragma once
// The board's fixed measures: the grid is BackpackWidth columns by
// BackpackHeight rows of cells CellSize UI units apart. Grid coordinates are
// (column, row): column 0 at the left, row 0 at the top, rows growing down;
// shape maps count the same way.
//
// The path constants name where the shape records live below the resources
// folder ("Backpack/Bag", "Backpack/Item", "Backpack/BackpackObjectPool");
// the game itself reads none of them, scenes name their shapes directly.
namespace BackpackConstants {

inline constexpr int CellSize = 100;
inline constexpr int BackpackWidth = 10;
inline constexpr int BackpackHeight = 7;

inline constexpr const char* BackpackToolPath = "Backpack/";
inline constexpr const char* BackpackBagPath = "Bag";
inline constexpr const char* BackpackItemPath = "Item";
inline constexpr const char* BackpackObjectPoolPath = "BackpackObjectPool";

}  // namespace BackpackConstants
