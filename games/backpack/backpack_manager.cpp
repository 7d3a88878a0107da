/*
 * Decides where bags and items may lie on the grid and records the position of each placed one.
 * Bags go on free board cells, and items need bag cells beneath them, so a bag has to be placed
 * before the items it carries. AddObject tests a placement and then stores it in one of two maps
 * keyed by object pointer, which the later tests read back. Setup sets the board size that these
 * tests depend on, so it comes first.
 */
#include "games/backpack/backpack_manager.h"

#include <algorithm>

#include "games/backpack/backpack_constants.h"

namespace {

bool Contains(const std::vector<engine::Vector2Int>& cells, engine::Vector2Int cell) {
  return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

bool Overlaps(const std::vector<engine::Vector2Int>& a, const std::vector<engine::Vector2Int>& b) {
  return std::any_of(a.begin(), a.end(), [&](engine::Vector2Int cell) { return Contains(b, cell); });
}

}  // namespace

void BackPackManager::Setup() {
  PressedItems.clear();
  PressedBags.clear();
  Size = {BackpackConstants::BackpackWidth, BackpackConstants::BackpackHeight};
}

// Shifts the shape's own cells to the board: a map cell (1, 0) pressed at (3, 2) covers (4, 2).
std::vector<engine::Vector2Int> BackPackManager::Area(const BackpackObject& shape, engine::Vector2Int pressPos) {
  std::vector<engine::Vector2Int> area = shape.GetMap();
  for (engine::Vector2Int& cell : area) cell = cell + pressPos;
  return area;
}

// With the 10 by 7 board from Setup, columns 0 to 9 and rows 0 to 6 pass.
bool BackPackManager::Inside(engine::Vector2Int cell) const {
  return cell.x >= 0 && cell.x < Size.x && cell.y >= 0 && cell.y < Size.y;
}

bool BackPackManager::IsPutBag(const Bag& bag, engine::Vector2Int pressPos) const {
  const std::vector<engine::Vector2Int> area = Area(bag, pressPos);
  if (!std::all_of(area.begin(), area.end(), [this](engine::Vector2Int c) { return Inside(c); })) return false;
  for (const auto& [placed, at] : PressedBags)
    if (Overlaps(area, Area(*placed, at))) return false;
  return true;
}

bool BackPackManager::IsPutItem(const Item& item, engine::Vector2Int pressPos) const {
  const std::vector<engine::Vector2Int> area = Area(item, pressPos);
  if (!std::all_of(area.begin(), area.end(), [this](engine::Vector2Int c) { return Inside(c); })) return false;
  // Bag cells are pooled first, since an item spanning two bags would fail a test against either
  // one alone.
  std::vector<engine::Vector2Int> bagCells;
  for (const auto& [bag, at] : PressedBags) {
    const std::vector<engine::Vector2Int> cells = Area(*bag, at);
    bagCells.insert(bagCells.end(), cells.begin(), cells.end());
  }
  // Every cell on some bag; the bags may be several side by side.
  if (!std::all_of(area.begin(), area.end(), [&](engine::Vector2Int c) { return Contains(bagCells, c); })) return false;
  for (const auto& [placed, at] : PressedItems)
    if (Overlaps(area, Area(*placed, at))) return false;
  return true;
}

// Returns the object when it was placed, and null when it was refused, leaving the maps unchanged.
BackpackObject* BackPackManager::AddObject(BackpackObject* backpackObject, engine::Vector2Int pressPos) {
  if (backpackObject == nullptr) return nullptr;
  if (auto* item = dynamic_cast<Item*>(backpackObject)) {
    if (!IsPutItem(*item, pressPos)) return nullptr;
    PressedItems[item] = pressPos;
    return item;
  }
  if (auto* bag = dynamic_cast<Bag*>(backpackObject)) {
    if (!IsPutBag(*bag, pressPos)) return nullptr;
    PressedBags[bag] = pressPos;
    return bag;
  }
  return nullptr;
}

// A null pointer fails both casts and an object that was never placed has no entry, so either call
// changes nothing.
void BackPackManager::RemoveObject(BackpackObject* backpackObject) {
  if (auto* item = dynamic_cast<Item*>(backpackObject)) PressedItems.erase(item);
  else if (auto* bag = dynamic_cast<Bag*>(backpackObject)) PressedBags.erase(bag);
}

// Stores the position directly, without the placement tests that AddObject runs.
void BackPackManager::MoveObject(BackpackObject* backpackObject, engine::Vector2Int newPos) {
  if (auto* item = dynamic_cast<Item*>(backpackObject)) PressedItems[item] = newPos;
  else if (auto* bag = dynamic_cast<Bag*>(backpackObject)) PressedBags[bag] = newPos;
}

void BackPackManager::Tick() {
  // The pointers are copied first so that an item's Tick can add or remove entries without
  // invalidating this iteration.
  std::vector<Item*> items;
  items.reserve(PressedItems.size());
  for (const auto& entry : PressedItems) items.push_back(entry.first);
  for (Item* item : items) item->Tick();
}
