#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// How many cells of `cell` with `spacing` between them fit in `space`; at least 1.
int FitCount(float space, float cell, float spacing) {
  if (cell + spacing <= 0) return 1;
  return std::max(1, static_cast<int>(std::floor((space + spacing + 0.001f) / (cell + spacing))));
}

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

bool GridLayoutGroup::Unchanged(const RectTransform& node) const {
  if (node.Size() != _laidOut.size || Padding() != _laidOut.padding ||
      GameObject::HierarchyVersion() != _laidOut.hierarchy)
    return false;
  for (const Placed& p : _laidOut.children)
    if (p.child->WorldVersion() != p.worldVersion || p.child->SizeDelta() != p.sizeDelta) return false;
  return true;
}

void GridLayoutGroup::Remember(const RectTransform& node) {
  _laidOut.size = node.Size();
  _laidOut.padding = Padding();
  _laidOut.hierarchy = GameObject::HierarchyVersion();
  _laidOut.children.clear();
  for (Transform* child : node.Children())
    if (auto* cell = dynamic_cast<RectTransform*>(child); cell && child->GetGameObject().ActiveSelf())
      _laidOut.children.push_back({cell, cell->WorldVersion(), cell->SizeDelta()});
}

void GridLayoutGroup::SetLayout(RectTransform& node) {
  if (Unchanged(node)) return;
  int count = 0;
  for (Transform* child : node.Children())
    if (child->GetGameObject().ActiveSelf() && dynamic_cast<RectTransform*>(child)) ++count;
  if (count == 0) return;

  const Vector2 size = node.Size();
  const int fixed = std::max(1, _constraintCount);  // a file may say 0
  int columns = 0, rows = 0;
  switch (_constraint) {
    case Constraint::FixedColumnCount:
      columns = fixed;
      rows = CeilDiv(count, columns);
      break;
    case Constraint::FixedRowCount:
      rows = fixed;
      columns = CeilDiv(count, rows);
      break;
    case Constraint::Flexible:
      columns = FitCount(size.x - static_cast<float>(Padding().Horizontal()), _cellSize.x, _spacing.x);
      rows = FitCount(size.y - static_cast<float>(Padding().Vertical()), _cellSize.y, _spacing.y);
      break;
  }
  // Cells along the axis that fills first; the grid shrinks to the children it holds.
  const bool byRows = _startAxis == Axis::Horizontal;
  const int perLine = byRows ? columns : rows;
  const int usedColumns = byRows ? std::clamp(columns, 1, count) : std::clamp(columns, 1, CeilDiv(count, perLine));
  const int usedRows = byRows ? std::clamp(rows, 1, CeilDiv(count, perLine)) : std::clamp(rows, 1, count);

  const Vector2 required{
      static_cast<float>(usedColumns) * _cellSize.x + static_cast<float>(usedColumns - 1) * _spacing.x,
      static_cast<float>(usedRows) * _cellSize.y + static_cast<float>(usedRows - 1) * _spacing.y};
  const float startX = StartOffset(0, size.x, required.x);
  const float startY = StartOffset(1, size.y, required.y);
  const bool fromRight = _startCorner == Corner::UpperRight || _startCorner == Corner::LowerRight;
  const bool fromBottom = _startCorner == Corner::LowerLeft || _startCorner == Corner::LowerRight;

  int index = 0;
  for (Transform* child : node.Children()) {
    auto* cell = dynamic_cast<RectTransform*>(child);
    if (!cell || !child->GetGameObject().ActiveSelf()) continue;
    int column = byRows ? index % perLine : index / perLine;
    int row = byRows ? index / perLine : index % perLine;
    if (fromRight) column = usedColumns - 1 - column;
    if (fromBottom) row = usedRows - 1 - row;
    const Vector2 placed = _keepChildSizes ? cell->Size() : _cellSize;
    cell->SetInsetAndSizeFromParentEdge(
        RectTransform::Edge::Left,
        startX + static_cast<float>(column) * (_cellSize.x + _spacing.x) + (_cellSize.x - placed.x) * 0.5f, placed.x);
    cell->SetInsetAndSizeFromParentEdge(
        RectTransform::Edge::Top,
        startY + static_cast<float>(row) * (_cellSize.y + _spacing.y) + (_cellSize.y - placed.y) * 0.5f, placed.y);
    ++index;
  }
  Remember(node);
}

void GridLayoutGroup::Register(TypeRegistry& types) {
  types.Enum<Corner>("GridLayoutGroup.Corner", {{"UpperLeft", Corner::UpperLeft},
                                                {"UpperRight", Corner::UpperRight},
                                                {"LowerLeft", Corner::LowerLeft},
                                                {"LowerRight", Corner::LowerRight}});
  types.Enum<Axis>("GridLayoutGroup.Axis", {{"Horizontal", Axis::Horizontal}, {"Vertical", Axis::Vertical}});
  types.Enum<Constraint>("GridLayoutGroup.Constraint", {{"Flexible", Constraint::Flexible},
                                                        {"FixedColumnCount", Constraint::FixedColumnCount},
                                                        {"FixedRowCount", Constraint::FixedRowCount}});
  types.Component<GridLayoutGroup>("GridLayoutGroup")
      .Base<LayoutGroup>()
      .Field("startCorner", &GridLayoutGroup::_startCorner)
      .Field("startAxis", &GridLayoutGroup::_startAxis)
      .Field("cellSize", &GridLayoutGroup::_cellSize)
      .Field("spacing", &GridLayoutGroup::_spacing)
      .Field("constraint", &GridLayoutGroup::_constraint)
      .Field("constraintCount", &GridLayoutGroup::_constraintCount)
      .Range(0, 1000)  // cells in a row or column; the scenes take up to 10
      .Field("keepChildSizes", &GridLayoutGroup::_keepChildSizes);
}

}  // namespace engine
