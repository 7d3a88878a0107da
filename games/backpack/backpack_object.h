#pragma once
// The shape records of the backpack game: designer-authored data assets, one
// per bag or item, each a map of Width x Height entries (row by row) saying
// which cells the shape occupies. Assets are shared and read-only during
// play; the board places runtime copies (Clone), so two placements of one
// asset are two objects.
//
//   {"type": "Bag", "Sprite": {"asset": "sprites/bag_satchel.sprite.json"},
//    "Width": 3, "Height": 2, "SizeMap": [1, 1, 1, 1, 1, 1]}
//
// A file whose map does not fit its Width and Height, or holds a value that
// is not a MapContent, is refused at load (CheckLoaded), so every shape that
// reaches the game is well formed.
#include <memory>
#include <vector>

#include "engine/content/asset.h"
#include "engine/core/math/vector2_int.h"

namespace engine {
class Sprite;
class TypeRegistry;
}  // namespace engine

class BackPackManager;

enum class MapContent : int {
  Empty = 0,    // not part of the shape
  Body = 1,     // a cell the shape occupies
  Synergy = 2,  // a marked cell that is not occupied; nothing reads it yet
};

enum class Rarity : int { Common = 0, Uncommon = 1, Rare = 2, Epic = 3, Legendary = 4, Mythic = 5, Godly = 6 };

class BackpackObject : public engine::Asset {
 public:
  BackpackObject() = default;
  BackpackObject(const BackpackObject&) = default;
  BackpackObject& operator=(const BackpackObject&) = default;

  std::shared_ptr<engine::Sprite> Sprite;  // the picture of the whole shape; may be null
  int ID = 0;
  int Width = 10;            // columns of SizeMap
  int Height = 10;           // rows of SizeMap
  std::vector<int> SizeMap;  // Width * Height MapContent values, entry = row * Width + column
  ::Rarity Rarity = ::Rarity::Common;
  int Price = 0;

  // The bounding box of the Body cells: (columns, rows); (0, 0) without any.
  engine::Vector2Int GetSize() const;
  // A new list of the Body cells as (column, row) of the map, row by row and
  // left to right within a row; map coordinates, not moved to the bounding box.
  std::vector<engine::Vector2Int> GetMap() const;
  // The same into a list the caller keeps, cleared first, so a caller that
  // asks often can reuse its memory.
  void GetMap(std::vector<engine::Vector2Int>& cells) const;

  // A hook for shapes that act when placed; no shape of the game does.
  virtual void AddObject(BackPackManager& backpack, engine::Vector2Int pressPos);

  // A runtime copy of the same kind, with the same name and fields.
  virtual std::shared_ptr<BackpackObject> Clone() const;

  void CheckLoaded(engine::ReadContext& file) const override;

  static void Register(engine::TypeRegistry& types);

 private:
  bool IsBody(int column, int row) const;
};

// A bag: the floor that items lie on.
class Bag : public BackpackObject {
 public:
  std::shared_ptr<BackpackObject> Clone() const override;
  static void Register(engine::TypeRegistry& types);
};

// An item: lies entirely on bag cells.
class Item : public BackpackObject {
 public:
  float Cooldown = 0;

  // Called every frame by the model for every placed item; items have no behaviour yet.
  virtual void Tick() {}

  std::shared_ptr<BackpackObject> Clone() const override;
  static void Register(engine::TypeRegistry& types);
};

// The catalogue of every bag and item; nothing in the game reads it, it
// keeps the shapes together for tools and for the load check of them all.
class BackpackObjectPool : public engine::Asset {
 public:
  std::vector<std::shared_ptr<BackpackObject>> BackpackObjects;

  static void Register(engine::TypeRegistry& types);
};
