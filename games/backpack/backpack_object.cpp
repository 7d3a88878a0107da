/*
 * Answers which cells a bag or item shape covers, copies shapes, and checks and registers them for
 * content files. The registered fields describe a record to the loader, and CheckLoaded tests its
 * map against Width and Height. GetSize and both GetMap forms walk that map row by row through
 * IsBody, so Synergy cells count as little as Empty ones. GetMap keeps map coordinates, while
 * GetSize reports only the extent of the occupied cells.
 */
#include "games/backpack/backpack_object.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/content/read_context.h"
#include "engine/content/type_registry.h"
#include "engine/render/sprite.h"

namespace {

bool IsMapContent(int value) {
  return value == static_cast<int>(MapContent::Empty) || value == static_cast<int>(MapContent::Body) ||
         value == static_cast<int>(MapContent::Synergy);
}

}  // namespace

// Reads without a bounds check: callers keep row * Width + column below SizeMap.size(). In a map 3
// wide, column 1 of row 2 is entry 7.
bool BackpackObject::IsBody(int column, int row) const {
  return SizeMap[static_cast<std::size_t>(row * Width + column)] == static_cast<int>(MapContent::Body);
}

engine::Vector2Int BackpackObject::GetSize() const {
  // Reversed extremes let the first Body cell set all four bounds. Bodies at columns 1 and 2 of
  // row 0 give 2 - 1 + 1 = 2 columns and 1 row.
  int minColumn = INT_MAX, minRow = INT_MAX, maxColumn = INT_MIN, maxRow = INT_MIN;
  bool any = false;
  // A record built in code may hold a shorter map than its size says; the
  // walk stops at the map's end instead of reading past it.
  const int entries = static_cast<int>(SizeMap.size());
  for (int r = 0; r < Height; ++r)
    for (int c = 0; c < Width && r * Width + c < entries; ++c) {
      if (!IsBody(c, r)) continue;
      any = true;
      minColumn = std::min(minColumn, c);
      maxColumn = std::max(maxColumn, c);
      minRow = std::min(minRow, r);
      maxRow = std::max(maxRow, r);
    }
  // With no Body cell the extremes are still reversed, and the subtraction below would overflow
  // int.
  if (!any) return {0, 0};
  return {maxColumn - minColumn + 1, maxRow - minRow + 1};
}

std::vector<engine::Vector2Int> BackpackObject::GetMap() const {
  std::vector<engine::Vector2Int> cells;
  GetMap(cells);
  return cells;
}

void BackpackObject::GetMap(std::vector<engine::Vector2Int>& cells) const {
  cells.clear();
  const int entries = static_cast<int>(SizeMap.size());
  for (int r = 0; r < Height; ++r)
    for (int c = 0; c < Width && r * Width + c < entries; ++c)
      if (IsBody(c, r)) cells.push_back({c, r});
}

void BackpackObject::AddObject(BackPackManager&, engine::Vector2Int) {}

// Each kind copies itself as its own type: a Bag cloned by the base version would come out a plain
// BackpackObject and fail the dynamic_cast that picks its layer on release. The copy shares the
// Sprite but has its own SizeMap.
std::shared_ptr<BackpackObject> BackpackObject::Clone() const { return std::make_shared<BackpackObject>(*this); }
std::shared_ptr<BackpackObject> Bag::Clone() const { return std::make_shared<Bag>(*this); }
std::shared_ptr<BackpackObject> Item::Clone() const { return std::make_shared<Item>(*this); }

void BackpackObject::CheckLoaded(engine::ReadContext& file) const {
  {
    // Each block closes its scope before the next opens, so Height is not nested inside Width.
    engine::ReadContext::Scope scope(file, "Width");
    if (Width <= 0) file.Fail("expected a positive number of columns, got " + std::to_string(Width));
  }
  {
    engine::ReadContext::Scope scope(file, "Height");
    if (Height <= 0) file.Fail("expected a positive number of rows, got " + std::to_string(Height));
  }
  engine::ReadContext::Scope scope(file, "SizeMap");
  // Widened before multiplying: 100000 x 100000 would overflow an int.
  const long long expected = static_cast<long long>(Width) * Height;
  if (static_cast<long long>(SizeMap.size()) != expected)
    file.Fail("expected Width x Height = " + std::to_string(Width) + " x " + std::to_string(Height) + " = " +
              std::to_string(expected) + " entries, got " + std::to_string(SizeMap.size()));
  for (std::size_t i = 0; i < SizeMap.size(); ++i) {
    if (IsMapContent(SizeMap[i])) continue;
    engine::ReadContext::Scope entry(file, "[" + std::to_string(i) + "]");
    file.Fail("expected a MapContent (0 Empty, 1 Body, 2 Synergy), got " + std::to_string(SizeMap[i]));
  }
}

void BackpackObject::Register(engine::TypeRegistry& types) {
  types.Enum<::Rarity>("Rarity", {{"Common", ::Rarity::Common},
                                  {"Uncommon", ::Rarity::Uncommon},
                                  {"Rare", ::Rarity::Rare},
                                  {"Epic", ::Rarity::Epic},
                                  {"Legendary", ::Rarity::Legendary},
                                  {"Mythic", ::Rarity::Mythic},
                                  {"Godly", ::Rarity::Godly}});
  types.Asset<BackpackObject>("BackpackObject")
      .Field("Sprite", &BackpackObject::Sprite)
      .Field("ID", &BackpackObject::ID)
      .Field("Width", &BackpackObject::Width)
      .Field("Height", &BackpackObject::Height)
      .Field("SizeMap", &BackpackObject::SizeMap)
      .Field("Rarity", &BackpackObject::Rarity)
      .Field("Price", &BackpackObject::Price);
}

void Bag::Register(engine::TypeRegistry& types) { types.Asset<Bag>("Bag").Base<BackpackObject>(); }

void Item::Register(engine::TypeRegistry& types) {
  types.Asset<Item>("Item").Base<BackpackObject>().Field("Cooldown", &Item::Cooldown);
}

void BackpackObjectPool::Register(engine::TypeRegistry& types) {
  types.Asset<BackpackObjectPool>("BackpackObjectPool").Field("BackpackObjects", &BackpackObjectPool::BackpackObjects);
}
