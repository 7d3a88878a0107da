#include "games/backpack/game_manager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/ui_image.h"
#include "games/backpack/backpack_constants.h"

namespace backpack {

namespace {

constexpr engine::Color kFreeCell{0.5f, 0.5f, 0.5f, 1.0f};
constexpr engine::Color kCoveredCell{1.0f, 0.0f, 0.0f, 1.0f};

// Minimum edges inside, maximum edges outside, so a point on a line between
// two cells belongs to exactly one of them.
bool Contains(const engine::Rect& r, engine::Vector2 p) {
  return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

}  // namespace

engine::RectTransform* GameManager::FindRect(const engine::Handle<engine::GameObject>& object) {
  return object ? object->GetNode<engine::RectTransform>() : nullptr;
}

engine::RectTransform& GameManager::RectOf(const engine::Handle<engine::GameObject>& object) {
  auto* rect = FindRect(object);
  if (rect == nullptr) throw std::logic_error("GameManager: a layer of the board is not set or not a UI rectangle");
  return *rect;
}

void GameManager::Start() {
  _backpack.Setup();
  // A scene without its grid is a content mistake: a clear error, not a crash.
  if (!_grid) throw std::logic_error("GameManager: _grid names no grid layout");
  std::vector<engine::UIImage*> images;
  _grid->GetGameObject().GetComponentsInChildren(images);
  _backpackImagePoint.assign(images.begin(), images.end());
  _cellBounds.reserve(_backpackImagePoint.size());
  _covered.reserve(_backpackImagePoint.size());
  GetStateMachine().ChangeState(GameState::Game);
  GetStateMachine()
      .GetState(GameState::Game)
      .OnDrag.Where([this](const engine::Finger&) { return static_cast<bool>(_cachedUI); })
      .Subscribe([this](const engine::Finger& finger) { MoveUI(finger); });
  for (const StartObjects& entry : _startObjects) PlaceStartObject(entry);
}

void GameManager::PlaceStartObject(const StartObjects& entry) {
  if (!entry.BackpackObject) {
    engine::Log::Warning("GameManager: a starting entry at ({}, {}) names no shape", entry.Pos.x, entry.Pos.y);
    return;
  }
  std::shared_ptr<::BackpackObject> copy = entry.BackpackObject->Clone();
  ::BackpackObject* placed = _backpack.AddObject(copy.get(), entry.Pos);
  if (placed == nullptr) {
    engine::Log::Warning("GameManager: '{}' does not fit at ({}, {}) and stays off the board", copy->Name(),
                         entry.Pos.x, entry.Pos.y);
    return;
  }
  _placed.push_back(copy);
  engine::GameObject& object = GetGameObject().GetScene().CreateObject<engine::RectTransform>(copy->Name());
  UIBackpackObject& piece = object.AddComponent<UIBackpackObject>();
  piece.Initialize(*copy);
  engine::Transform& node = object.GetTransform();
  node.SetParent(&RectOf(_canvas), true);
  node.SetLocalScale({1, 1, 1});
  node.SetLocalPosition({0, 0, 0});
  const engine::Handle<UIBackpackObject> view(piece);
  piece.OnPointerDownEvent.Where([this] { return !_cachedUI; }).Subscribe([this, view, copy] {
    if (view) GrabObject(*view, copy);
  });
  piece.OnPointerUpEvent.Where([this, view] { return _cachedUI && _cachedUI == view; }).Subscribe([this, view, copy] {
    if (view) ReleaseObject(*view, copy);
  });
}

void GameManager::GrabObject(UIBackpackObject& view, const std::shared_ptr<::BackpackObject>& data) {
  // Without a hand to hold it the piece is not picked up at all: it stays in
  // its pile, nothing is held, and no drag or drop follows.
  engine::RectTransform* hand = FindRect(_handLayer);
  if (hand == nullptr) {
    engine::Log::Error("GameManager: _handLayer is not set or not a UI rectangle; '{}' cannot be picked up",
                       view.GetGameObject().Name());
    return;
  }
  _cachedUI = &view;
  _cachedData = data;
  // The body cells of the held shape, once: every drag frame reads these.
  if (data) data->GetMap(_heldCells);
  else _heldCells.clear();
  view.GetTransform().SetParent(hand, true);
}

void GameManager::ReleaseObject(UIBackpackObject& view, const std::shared_ptr<::BackpackObject>& data) {
  _cachedUI = nullptr;
  _cachedData = nullptr;
  if (!data) return;
  if (dynamic_cast<const Bag*>(data.get())) view.GetTransform().SetParent(&RectOf(_bagLayer), true);
  else if (dynamic_cast<const Item*>(data.get())) view.GetTransform().SetParent(&RectOf(_itemLayer), true);
}

engine::Rect GameManager::GetRectTransformBounds(const engine::RectTransform& rectangle) {
  const auto corners = rectangle.GetWorldCorners();
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const engine::Vector3& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

void GameManager::MoveUI(const engine::Finger& finger) {
  engine::RectTransform& hand = RectOf(_handLayer);
  engine::RectTransform& piece = *_cachedUI->UIRect;
  // The hand layer sits on an overlay canvas: screen points reach it without a camera.
  engine::Vector2 point;
  engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(hand, finger.ScreenPosition, nullptr, point);
  piece.SetLocalPosition({point.x, point.y, 0});

  const auto corners = piece.GetWorldCorners();
  float left = corners[0].x, top = corners[0].y;
  for (const engine::Vector3& c : corners) {
    left = std::min(left, c.x);
    top = std::max(top, c.y);
  }
  // A cell is CellSize canvas units; in world units that is CellSize times
  // the canvas's scale, which is 1 on the reference screen size.
  const engine::Vector3 scale = hand.LossyScale();
  constexpr int cell = BackpackConstants::CellSize;
  // Each cell's rectangle once per update, not once per probe.
  _cellBounds.clear();
  for (const engine::Handle<engine::UIImage>& image : _backpackImagePoint)
    _cellBounds.push_back(image ? GetRectTransformBounds(*image->GetRectTransform()) : engine::Rect{});
  _covered.assign(_backpackImagePoint.size(), 0);
  for (const engine::Vector2Int& body : _heldCells) {
    const engine::Vector2 probe{left + (static_cast<float>(body.x * cell) + cell * 0.5f) * scale.x,
                                top - (static_cast<float>(body.y * cell) + cell * 0.5f) * scale.y};
    for (std::size_t i = 0; i < _cellBounds.size(); ++i) {
      if (!_backpackImagePoint[i] || !Contains(_cellBounds[i], probe)) continue;
      _covered[i] = 1;
      break;
    }
  }
  // Every cell grey, then the covered ones red: each cell is given its final
  // colour once, so a cell whose colour stays the same is not rebuilt.
  for (std::size_t i = 0; i < _backpackImagePoint.size(); ++i)
    if (engine::UIImage* image = _backpackImagePoint[i].Get()) image->SetColor(_covered[i] ? kCoveredCell : kFreeCell);
}

void GameManager::Register(engine::TypeRegistry& types) {
  types.Struct<StartObjects>("StartObjects")
      .Field("Pos", &StartObjects::Pos)
      .Range(-1000, 1000)  // a cell of the grid or near it; a shape's cells are added to it
      .Field("BackpackObject", &StartObjects::BackpackObject);
  types.Component<GameManager>("GameManager")
      .Field("_startObjects", &GameManager::_startObjects)
      .Field("_canvas", &GameManager::_canvas)
      .Field("_grid", &GameManager::_grid)
      .Field("_bagLayer", &GameManager::_bagLayer)
      .Field("_itemLayer", &GameManager::_itemLayer)
      .Field("_handLayer", &GameManager::_handLayer);
}

}  // namespace backpack
