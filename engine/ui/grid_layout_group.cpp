/*
 * Computes a grid from the group's size and settings, then writes each active child's position and
 * size. SetLayout first compares the node with a snapshot of the last layout and stops if they
 * match. Otherwise it settles the line length, gives children cells by index or through Pack,
 * mirrors the cells for the start corner and takes a new snapshot. The snapshot also carries
 * packed places from one layout to the next.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// How many cells of `cell` with `spacing` between them fit in `space`; at least 1.
int FitCount(float space, float cell, float spacing) {
  if (cell + spacing <= 0) return 1;
  // n cells need n * cell + (n - 1) * spacing, so adding one spacing to the space allows a plain
  // division. With space 320, cell 100 and spacing 10, 330.001 / 110 gives 3. The 0.001 keeps
  // rounding from losing a cell that fits exactly.
  return std::max(1, static_cast<int>(std::floor((space + spacing + 0.001f) / (cell + spacing))));
}

// Rounds up for positive b: 7 children on lines of 3 give 9 / 3 = 3 lines.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// How many cells of `cell` with `spacing` between them a child `length` long needs; at least 1.
int SpanOf(float length, float cell, float spacing) {
  if (cell + spacing <= 0) return 1;
  // Here the slack is subtracted, so a child of exactly two cells does not spill into a third:
  // length 210 with cell 100 and spacing 10 gives 219.999 / 110, rounded up to 2.
  return std::max(1, static_cast<int>(std::ceil((length + spacing - 0.001f) / (cell + spacing))));
}

}  // namespace

bool GridLayoutGroup::Unchanged(const RectTransform& node) const {
  if (node.Size() != _laidOut.size || Padding() != _laidOut.padding ||
      GameObject::HierarchyVersion() != _laidOut.hierarchy)
    return false;
  // The stored child pointers are raw, so they are followed only once the hierarchy version is
  // known to match.
  for (const Placed& p : _laidOut.children)
    if (p.child->WorldVersion() != p.worldVersion || p.child->SizeDelta() != p.sizeDelta) return false;
  return true;
}

// Call this after the children are placed. Placing can change the versions and size deltas stored
// here, and an earlier snapshot would make the next update lay out again.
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
  // Also keeps a count of 0 from the clamps below, whose upper bound would fall under their lower
  // bound of 1.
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
  // At least 1 in each case above, so the divisions and remainders by it below are valid.
  const int perLine = byRows ? columns : rows;
  int usedColumns = 0, usedRows = 0;
  if (_packChildren) {
    Pack(node, perLine, byRows);
    usedColumns = byRows ? _laidOut.packedAlong : _laidOut.packedAcross;
    usedRows = byRows ? _laidOut.packedAcross : _laidOut.packedAlong;
  } else {
    // Counts only lines that hold children. With 5 children and a fixed row count of 4, filling
    // rows, there are 2 columns, and 5 children on lines of 2 use 3 rows, not 4.
    usedColumns = byRows ? std::clamp(columns, 1, count) : std::clamp(columns, 1, CeilDiv(count, perLine));
    usedRows = byRows ? std::clamp(rows, 1, CeilDiv(count, perLine)) : std::clamp(rows, 1, count);
  }

  const Vector2 required{
      static_cast<float>(usedColumns) * _cellSize.x + static_cast<float>(usedColumns - 1) * _spacing.x,
      static_cast<float>(usedRows) * _cellSize.y + static_cast<float>(usedRows - 1) * _spacing.y};
  const Vector2 start{StartOffset(0, size.x, required.x), StartOffset(1, size.y, required.y)};
  const bool fromRight = _startCorner == Corner::UpperRight || _startCorner == Corner::LowerRight;
  const bool fromBottom = _startCorner == Corner::LowerLeft || _startCorner == Corner::LowerRight;

  if (_packChildren) {
    for (const Packed& p : _laidOut.packed) {
      const int spanColumns = byRows ? p.alongSpan : p.acrossSpan, spanRows = byRows ? p.acrossSpan : p.alongSpan;
      int column = byRows ? p.along : p.across, row = byRows ? p.across : p.along;
      // Mirrors the whole span, not just its first cell: in 4 used columns, a child at column 0
      // spanning 2 moves to column 2 and covers 2 and 3.
      if (fromRight) column = usedColumns - column - spanColumns;
      if (fromBottom) row = usedRows - row - spanRows;
      PlaceOnCells(*p.child, p.child->Size(), start, column, row, spanColumns, spanRows);
    }
    Remember(node);
    return;
  }
  int index = 0;
  for (Transform* child : node.Children()) {
    auto* cell = dynamic_cast<RectTransform*>(child);
    if (!cell || !child->GetGameObject().ActiveSelf()) continue;
    // With 3 cells per line, index 5 lands at column 2, row 1 when filling rows, and at column 1,
    // row 2 when filling columns.
    int column = byRows ? index % perLine : index / perLine;
    int row = byRows ? index / perLine : index % perLine;
    if (fromRight) column = usedColumns - 1 - column;
    if (fromBottom) row = usedRows - 1 - row;
    PlaceOnCells(*cell, _keepChildSizes ? cell->Size() : _cellSize, start, column, row, 1, 1);
    ++index;
  }
  Remember(node);
}

void GridLayoutGroup::PlaceOnCells(RectTransform& cell, Vector2 size, Vector2 start, int column, int row,
                                   int columns, int rows) const {
  // The span includes the spacing between its cells but none after the last. A child larger than
  // its span gets a negative centring term and sticks out equally on both sides. For a 60 wide
  // child in column 1, with cell 100 and spacing 10, the left inset is start.x + 110 + 20.
  const Vector2 span{static_cast<float>(columns) * _cellSize.x + static_cast<float>(columns - 1) * _spacing.x,
                     static_cast<float>(rows) * _cellSize.y + static_cast<float>(rows - 1) * _spacing.y};
  cell.SetInsetAndSizeFromParentEdge(
      RectTransform::Edge::Left,
      start.x + static_cast<float>(column) * (_cellSize.x + _spacing.x) + (span.x - size.x) * 0.5f, size.x);
  cell.SetInsetAndSizeFromParentEdge(
      RectTransform::Edge::Top, start.y + static_cast<float>(row) * (_cellSize.y + _spacing.y) + (span.y - size.y) * 0.5f,
      size.y);
}

// Works in three passes: match children with their old places, mark the kept cells as taken, then
// search for room for the rest. Places are in fill order, before any mirroring for the start
// corner.
void GridLayoutGroup::Pack(RectTransform& node, int perLine, bool byRows) {
  LaidOut& out = _laidOut;
  if (out.packedLine != perLine) out.packed.clear();  // the old places lie on other lines
  out.packedLine = perLine;
  // The children still here keep their places; the others (new, or resized) are placed below.
  std::vector<Packed>& places = out.placing;
  places.clear();
  bool keptAny = false;
  for (Transform* child : node.Children()) {
    auto* cell = dynamic_cast<RectTransform*>(child);
    if (!cell || !child->GetGameObject().ActiveSelf()) continue;
    const Vector2 size = cell->Size();
    const int spanX = SpanOf(size.x, _cellSize.x, _spacing.x), spanY = SpanOf(size.y, _cellSize.y, _spacing.y);
    // A child longer than a line takes a whole line and spills past both its ends.
    Packed place{cell, -1, -1, std::min(byRows ? spanX : spanY, perLine), byRows ? spanY : spanX};
    // A place is kept when the spans are equal, even if the size changed: with cell 100 and
    // spacing 10, growing from 150 to 200 still spans 2 cells.
    for (const Packed& old : out.packed)
      if (old.child == cell && old.alongSpan == place.alongSpan && old.acrossSpan == place.acrossSpan) {
        place = old;
        keptAny = true;
      }
    places.push_back(place);
  }
  if (!keptAny) out.packedAlong = out.packedAcross = 0;  // a fresh layout: its extent starts anew

  std::vector<char>& taken = out.taken;  // perLine cells per line, lines as deep as needed
  taken.clear();
  auto isTaken = [&](int along, int across) {
    const std::size_t at = static_cast<std::size_t>(across * perLine + along);
    return at < taken.size() && taken[at] != 0;
  };
  auto fits = [&](const Packed& p, int along, int across) {
    for (int a = across; a < across + p.acrossSpan; ++a)
      for (int l = along; l < along + p.alongSpan; ++l)
        if (isTaken(l, a)) return false;
    return true;
  };
  auto take = [&](const Packed& p) {
    // Only grows the vector, since a child on an earlier line must not cut off marks already made
    // on deeper ones.
    taken.resize(std::max(taken.size(), static_cast<std::size_t>((p.across + p.acrossSpan) * perLine)), 0);
    for (int a = p.across; a < p.across + p.acrossSpan; ++a)
      for (int l = p.along; l < p.along + p.alongSpan; ++l) taken[static_cast<std::size_t>(a * perLine + l)] = 1;
    out.packedAlong = std::max(out.packedAlong, p.along + p.alongSpan);
    out.packedAcross = std::max(out.packedAcross, p.across + p.acrossSpan);
  };
  // Kept children claim their cells first; otherwise a new child earlier in the child order could
  // take a cell that a later one already holds.
  for (const Packed& p : places)
    if (p.along >= 0) take(p);
  for (Packed& p : places) {
    if (p.along >= 0) continue;
    for (int across = 0; p.along < 0; ++across)
      for (int along = 0; along + p.alongSpan <= perLine; ++along)
        if (fits(p, along, across)) {
          p.along = along;
          p.across = across;
          break;
        }
    take(p);
  }
  // The new places become the ones matched next time, and the old vector serves as the next
  // working list.
  std::swap(out.packed, out.placing);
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
  // Fields are bound to the members directly, not to the setters, so the lower bound of 1 in
  // SetConstraintCount does not apply here; SetLayout raises a 0 itself.
  types.Component<GridLayoutGroup>("GridLayoutGroup")
      .Base<LayoutGroup>()
      .Field("startCorner", &GridLayoutGroup::_startCorner)
      .Field("startAxis", &GridLayoutGroup::_startAxis)
      .Field("cellSize", &GridLayoutGroup::_cellSize)
      .Field("spacing", &GridLayoutGroup::_spacing)
      .Field("constraint", &GridLayoutGroup::_constraint)
      .Field("constraintCount", &GridLayoutGroup::_constraintCount)
      .Range(0, 1000)  // cells in a row or column; the scenes take up to 10
      .Field("keepChildSizes", &GridLayoutGroup::_keepChildSizes)
      .Field("packChildren", &GridLayoutGroup::_packChildren);
}

}  // namespace engine
