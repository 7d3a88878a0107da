#pragma once
// BackPackManager: the placement model of the backpack game. It records
// which bags and items lie where on the grid and decides whether a new one
// may go at a press position (the grid cell under its map's origin). Bags
// are the floor: inside the grid and never on another bag. Items lie only on
// bag cells, may straddle bags, and never share a cell with another item.
//
// The model refers to shape objects by identity and does not own them; it
// keeps no occupancy grid, every test recomputes the areas from the maps.
// AddObject keeps the rules; MoveObject and RemoveObject record what they
// are told without checking anything.
#include <unordered_map>
#include <vector>

#include "engine/core/math/vector2_int.h"
#include "games/backpack/backpack_object.h"

class BackPackManager {
 public:
  engine::Vector2Int Size;
  std::unordered_map<Item*, engine::Vector2Int> PressedItems;
  std::unordered_map<Bag*, engine::Vector2Int> PressedBags;

  // Empties the model and sizes it to the grid; runs before anything else.
  void Setup();

  // Places the object when the rules allow: returns it, or null when it was
  // not placed (nothing changes then). Null, and kinds other than Bag and
  // Item, are never placed.
  BackpackObject* AddObject(BackpackObject* backpackObject, engine::Vector2Int pressPos);
  // Forgets the object; items that lay on a removed bag stay where they are.
  void RemoveObject(BackpackObject* backpackObject);
  // Records a new press position (or a first one) without any test.
  void MoveObject(BackpackObject* backpackObject, engine::Vector2Int newPos);
  // Ticks every placed item, over a copy so that an item's tick may change the model.
  void Tick();

 private:
  bool IsPutBag(const Bag& bag, engine::Vector2Int pressPos) const;
  bool IsPutItem(const Item& item, engine::Vector2Int pressPos) const;
  bool Inside(engine::Vector2Int cell) const;
  // The grid cells a shape covers at `pressPos`: its body cells moved there.
  static std::vector<engine::Vector2Int> Area(const BackpackObject& shape, engine::Vector2Int pressPos);
};
