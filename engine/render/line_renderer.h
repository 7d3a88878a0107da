#pragma once
// Draws a polyline (component) as a ribbon facing the camera: a point count,
// the points (in world space, or in the node's space when useWorldSpace is
// off), a width and a colour from start to end, and an optional loop back to
// the first point. Joints are mitred so the ribbon keeps its width around
// corners. Default shader "Sprites/Default" (white texture: plain colour).
#include <span>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/vector3.h"
#include "engine/render/renderer.h"

namespace engine {

class TypeRegistry;

class LineRenderer : public Renderer {
 public:
  LineRenderer() : Renderer("Sprites/Default") {}
  LineRenderer(const LineRenderer&) = default;

  int PositionCount() const { return static_cast<int>(_positions.size()); }
  // New points start at the origin.
  void SetPositionCount(int count);
  // Throws std::out_of_range naming the index when there is no such point.
  Vector3 GetPosition(int index) const;
  void SetPosition(int index, Vector3 position);
  void SetPositions(std::span<const Vector3> positions);
  // Makes room for lines of up to `points` points now (a scene does so as it
  // loads), so that no later line of that size allocates.
  void Reserve(std::size_t points) { ReserveScratch(points); }

  float StartWidth() const { return _startWidth; }
  void SetStartWidth(float w) { _startWidth = w; }
  void SetWidth(float w) { _startWidth = _endWidth = w; }
  Color StartColor() const { return _startColor; }
  Color EndColor() const { return _endColor; }
  void SetStartColor(Color c) { _startColor = c; }
  void SetEndColor(Color c) { _endColor = c; }
  void SetColor(Color c) { _startColor = _endColor = c; }
  bool Loop() const { return _loop; }
  void SetLoop(bool on) { _loop = on; }

  // Makes the type and its fields known to scene files (render_types.cpp).
  static void Register(TypeRegistry& types);

  void Collect(DrawContext& context) override;

 private:
  void Check(int index) const;

  std::vector<Vector3> _positions;
  float _startWidth = 1;
  float _endWidth = 1;
  Color _startColor = Color::White();
  Color _endColor = Color::White();
  bool _useWorldSpace = true;
  bool _loop = false;
  // Makes the scratch room for `points` (and a loop's closing point), with
  // room to spare, so a line that gains a point at a time (a chain being
  // drawn) does not allocate at each new point.
  void ReserveScratch(std::size_t points);

  // Per-frame scratch, kept so steady frames do not allocate.
  std::vector<Vector3> _world;
  std::vector<float> _along;
  std::vector<Vector3> _directions;  // of each segment
  std::vector<Vertex> _vertices;
  std::vector<std::uint32_t> _indices;
};

}  // namespace engine
