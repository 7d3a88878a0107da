#pragma once
// Lays the active child rectangles out in a grid of cells of one size, with
// spacing between them, filling rows (startAxis Horizontal) or columns
// (Vertical) from a start corner. The column (or row) count is fixed by a
// constraint or, when flexible, as many as fit the group's width (height).
// Each child is anchored to the group's top-left corner and sized to the
// cell, or, with keepChildSizes, keeps its own size and is centred on its
// cell (children larger than their cells then overlap their neighbours, as
// cards fanned in a hand).
// With packChildren, each child keeps its own size and takes as many cells
// as that size needs, at the first free place in fill order, so children of
// different sizes lie side by side without overlapping (a tray of pieces).
// A packed child keeps its place while it stays in the group: one leaving
// moves no other, and one joining takes the first free place that fits.
// The canvas update asks for the layout every frame; it is made again only
// when the group's size, its children or one of them changed since.
#include <cstdint>
#include <vector>

#include "engine/core/math/vector2.h"
#include "engine/ui/layout_group.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  GridLayoutGroup() = default;
  GridLayoutGroup(const GridLayoutGroup&) = default;

  Corner StartCorner() const { return _startCorner; }
  void SetStartCorner(Corner corner) {
    _startCorner = corner;
    Relay();
  }
  Axis StartAxis() const { return _startAxis; }
  void SetStartAxis(Axis axis) {
    _startAxis = axis;
    Relay();
  }
  Vector2 CellSize() const { return _cellSize; }
  void SetCellSize(Vector2 size) {
    _cellSize = size;
    Relay();
  }
  Vector2 Spacing() const { return _spacing; }
  void SetSpacing(Vector2 spacing) {
    _spacing = spacing;
    Relay();
  }
  Constraint GetConstraint() const { return _constraint; }
  void SetConstraint(Constraint constraint) {
    _constraint = constraint;
    Relay();
  }
  int ConstraintCount() const { return _constraintCount; }
  // At least 1.
  void SetConstraintCount(int count) {
    _constraintCount = count < 1 ? 1 : count;
    Relay();
  }

  bool KeepChildSizes() const { return _keepChildSizes; }
  void SetKeepChildSizes(bool keep) {
    _keepChildSizes = keep;
    Relay();
  }

  bool PackChildren() const { return _packChildren; }
  void SetPackChildren(bool pack) {
    _packChildren = pack;
    Relay();
  }

  void SetLayout(RectTransform& node) override;

  static void Register(TypeRegistry& types);

 private:
  Corner _startCorner = Corner::UpperLeft;
  Axis _startAxis = Axis::Horizontal;
  Vector2 _cellSize{100, 100};
  Vector2 _spacing;
  Constraint _constraint = Constraint::Flexible;
  int _constraintCount = 2;
  bool _keepChildSizes = false;
  bool _packChildren = false;

  // What the last layout left, to tell a frame where nothing changed. A
  // copy of the group (a prefab's instance) starts without it: the
  // children it names are the original's.
  struct Placed {
    const RectTransform* child;
    std::uint32_t worldVersion;
    Vector2 sizeDelta;
  };
  // A packed child's cells: `along` the line that fills first, `across` the lines; spans in cells.
  struct Packed {
    RectTransform* child;
    int along, across;
    int alongSpan, acrossSpan;
  };
  struct LaidOut {
    Vector2 size{-1, -1};  // none yet
    RectOffset padding;
    std::uint64_t hierarchy = 0;
    std::vector<Placed> children;
    // Packed places and the extent they reached (cells along, lines across), kept
    // while the line length stays; the extent never shrinks, so no child moves.
    std::vector<Packed> packed;
    int packedLine = 0;
    int packedAlong = 0, packedAcross = 0;
    // Kept between layouts so that a new one reuses their room.
    std::vector<Packed> placing;
    std::vector<char> taken;
    LaidOut() = default;
    LaidOut(const LaidOut&) {}
    LaidOut& operator=(const LaidOut&) {
      size = {-1, -1};
      children.clear();
      packed.clear();
      return *this;
    }
  };
  bool Unchanged(const RectTransform& node) const;
  void Remember(const RectTransform& node);
  // Gives every active child of `node` its packed place on lines of `perLine` cells.
  void Pack(RectTransform& node, int perLine, bool byRows);
  // Sets `cell` to `size`, centred on the span of cells from (column, row).
  void PlaceOnCells(RectTransform& cell, Vector2 size, Vector2 start, int column, int row, int columns, int rows) const;
  // A setting changed: the next layout is made afresh.
  void Relay() {
    _laidOut.size = {-1, -1};
    _laidOut.packed.clear();
  }
  LaidOut _laidOut;
};

}  // namespace engine
