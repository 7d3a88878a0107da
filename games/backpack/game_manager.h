#pragma once
// backpack::GameManager: the scene driver of the backpack board (outside
// GameSystem, derived from its GameManager<GameState>). Start places the scene's
// starting bags and items into the placement model and gives every accepted
// one a piece under _canvas. A press on a piece while nothing is held picks
// it up into the hand layer; every finger update then moves it with the
// finger and paints the grid cells under its body red and the others grey;
// lifting the finger drops it onto the bag or item layer where it is. The
// drop neither snaps to the grid nor changes the model.
//
// A starting entry the board cannot place (naming no shape, or one the
// placement rules reject) is a warning naming it; the other entries are still
// placed. A board without a hand layer refuses every grab with an error and
// leaves the piece where it is.
//
// A drag frame allocates nothing: the held shape's body cells are taken
// once, at the grab, and the probe results go into a list kept between frames.
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math/rect.h"
#include "engine/core/math/vector2_int.h"
#include "engine/input/finger.h"
#include "framework/game_manager.h"
#include "games/backpack/backpack_manager.h"
#include "games/backpack/backpack_object.h"
#include "games/backpack/game_state.h"
#include "games/backpack/ui_backpack_object.h"

namespace engine {
class GridLayoutGroup;
class RectTransform;
class TypeRegistry;
class UIImage;
}  // namespace engine

namespace backpack {

class GameManager : public GameSystem::GameManager<GameState> {
 public:
  // One entry of the starting list: which shape, at which press position.
  struct StartObjects {
    engine::Vector2Int Pos;
    std::shared_ptr<::BackpackObject> BackpackObject;
  };

  // What the board shows, for tests and tools.
  UIBackpackObject* HeldPiece() const { return _cachedUI.Get(); }
  const ::BackpackObject* HeldData() const { return _cachedData.get(); }
  const BackPackManager& Backpack() const { return _backpack; }
  const std::vector<engine::Handle<engine::UIImage>>& GridImages() const { return _backpackImagePoint; }

  static void Register(engine::TypeRegistry& types);

 protected:
  void Start() override;

 private:
  void GrabObject(UIBackpackObject& view, const std::shared_ptr<::BackpackObject>& data);
  void ReleaseObject(UIBackpackObject& view, const std::shared_ptr<::BackpackObject>& data);
  void MoveUI(const engine::Finger& finger);
  static engine::Rect GetRectTransformBounds(const engine::RectTransform& rectangle);
  void PlaceStartObject(const StartObjects& entry);

  // The layer's rectangle; null (Find) or a logic error naming the fault (Of) when it is not set or not one.
  static engine::RectTransform* FindRect(const engine::Handle<engine::GameObject>& object);
  static engine::RectTransform& RectOf(const engine::Handle<engine::GameObject>& object);

  engine::Handle<UIBackpackObject> _cachedUI;
  std::shared_ptr<::BackpackObject> _cachedData;
  // Set in the scene.
  std::vector<StartObjects> _startObjects;
  engine::Handle<engine::GameObject> _canvas;
  engine::Handle<engine::GridLayoutGroup> _grid;
  engine::Handle<engine::GameObject> _bagLayer;
  engine::Handle<engine::GameObject> _itemLayer;
  engine::Handle<engine::GameObject> _handLayer;
  // The board's own.
  BackPackManager _backpack;
  std::vector<engine::Handle<engine::UIImage>> _backpackImagePoint;
  // The runtime copies that got a piece; the model and the pieces refer to them.
  std::vector<std::shared_ptr<::BackpackObject>> _placed;
  // Kept between frames so that a drag frame allocates nothing.
  std::vector<engine::Vector2Int> _heldCells;
  std::vector<engine::Rect> _cellBounds;  // of _backpackImagePoint, this update
  std::vector<char> _covered;             // per entry of _backpackImagePoint: under a body cell
};

}  // namespace backpack
