/*
 * Turns a list of points into a camera-facing ribbon of quads. The setters change only the stored
 * points; Collect then rebuilds the world points, running lengths, segment directions, vertices
 * and indices from them, in that order, since each step reads the one before. The methods that
 * change the point count call ReserveScratch first, so the buffers have grown before Collect fills
 * them.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/math/mathf.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace engine {

namespace {

// A miter longer than this many half-widths is cut back, so a near-reversal does not spike.
constexpr float kMiterLimit = 4.0f;

}  // namespace

void LineRenderer::SetPositionCount(int count) {
  if (count < 0) throw std::out_of_range("line renderer: negative point count " + std::to_string(count));
  ReserveScratch(static_cast<std::size_t>(count));
  _positions.resize(static_cast<std::size_t>(count));
}

void LineRenderer::ReserveScratch(std::size_t points) {
  constexpr std::size_t kLeastRoom = 16;
  // _world must hold one point more than asked, for a loop's closing point, hence the strict
  // comparison. With room for 16, asking for 3 points returns here, while asking for 16 goes on
  // and reserves max(16, 17, 32) = 32.
  if (_positions.capacity() >= points && _world.capacity() > points) return;
  const std::size_t room = std::max({kLeastRoom, points + 1, 2 * _world.capacity()});
  _positions.reserve(room);
  _world.reserve(room);
  _along.reserve(room);
  _directions.reserve(room);
  // A point makes two vertices, and a segment makes two triangles, so six indices.
  _vertices.reserve(2 * room);
  _indices.reserve(6 * room);
}

void LineRenderer::Check(int index) const {
  if (index < 0 || index >= PositionCount())
    throw std::out_of_range("line renderer: no point " + std::to_string(index) + " of " +
                            std::to_string(PositionCount()));
}

Vector3 LineRenderer::GetPosition(int index) const {
  Check(index);
  return _positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
  Check(index);
  _positions[static_cast<std::size_t>(index)] = position;
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
  ReserveScratch(positions.size());
  _positions.assign(positions.begin(), positions.end());
}

void LineRenderer::Collect(DrawContext& context) {
  if (_positions.size() < 2) return;
  _world.clear();
  if (_useWorldSpace) {
    _world.assign(_positions.begin(), _positions.end());
  } else {
    Matrix4x4 toWorld = GetTransform().LocalToWorldMatrix();
    for (const Vector3& p : _positions) _world.push_back(toWorld.MultiplyPoint(p));
  }
  // The closing point makes the way back an ordinary segment, number n - 2, so the loops below
  // need no extra case for it.
  if (_loop) _world.push_back(_world.front());
  const std::size_t n = _world.size();

  // Width and colour run along the length. The direction of each segment,
  // from point i to i + 1, comes with its length, for the two points that share it.
  _along.assign(n, 0.0f);
  _directions.resize(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Vector3 delta = _world[i + 1] - _world[i];
    const float segment = delta.Magnitude();
    _along[i + 1] = _along[i] + segment;
    // A segment too short to divide by safely gets a zero direction, which the joint code below
    // takes as having none.
    _directions[i] = segment > 1e-9f ? Vector3{delta.x / segment, delta.y / segment, delta.z / segment} : Vector3{};
  }
  const float length = _along.back();
  // All points coincide: there is no direction to build on, and t below would divide by zero.
  if (length <= 0) return;

  Vector3 centre;
  for (const Vector3& p : _world) centre += p;
  centre = centre / static_cast<float>(n);
  DrawSettings settings = Settings(context, centre, nullptr);
  if (!settings.material) return;

  const bool ortho = context.camera && context.camera->Orthographic();
  // The side is at right angles to both the line and the line of sight, which turns the ribbon's
  // flat face to the viewer. In perspective the line of sight differs from point to point; in
  // orthographic view it is the same everywhere.
  auto sideAt = [&](Vector3 point, Vector3 direction) {
    Vector3 view = ortho ? context.viewForward : point - context.viewPosition;
    return Vector3::Cross(direction, view).Normalized();
  };
  // One colour all along needs no blend per point.
  const bool oneColour = _startColor == _endColor;
  const Color32 startColour = Color32::From(_startColor);

  _vertices.clear();
  _indices.clear();
  Vector3 lastDirection = _directions[0];
  for (std::size_t i = 0; i < n; ++i) {
    // In a loop the first point takes the closing segment as its incoming one and the last point
    // takes the first segment as its outgoing one, so both ends of the seam get the same joint. An
    // open line's ends have one neighbour and copy its direction below.
    Vector3 in = i > 0 ? _directions[i - 1] : (_loop ? _directions[n - 2] : Vector3{});
    Vector3 out = i + 1 < n ? _directions[i] : (_loop ? _directions[0] : Vector3{});
    // Zero-length segments keep the last direction that had one.
    if (in.SqrMagnitude() == 0) in = out.SqrMagnitude() > 0 ? out : lastDirection;
    if (out.SqrMagnitude() == 0) out = in;
    lastDirection = out;
    Vector3 sideIn = sideAt(_world[i], in), sideOut = sideAt(_world[i], out);
    Vector3 miter = (sideIn + sideOut).Normalized();
    // The two sides cancel out at an exact reversal, so the outgoing side is used unstretched.
    if (miter.SqrMagnitude() == 0) miter = sideOut;
    const float cosHalf = Vector3::Dot(miter, sideOut);
    // A right-angle bend has cosHalf of about 0.707, so the joint is 1.414 times wider and the
    // straight parts keep their width. At 0.25 or less the factor stays at 4.
    const float stretch = cosHalf > 1.0f / kMiterLimit ? 1.0f / cosHalf : kMiterLimit;

    const float t = _along[i] / length;
    const float halfWidth = Mathf::LerpUnclamped(_startWidth, _endWidth, t) * 0.5f * stretch;
    const Color32 c = oneColour ? startColour : Color32::From(Color::LerpUnclamped(_startColor, _endColor, t));
    _vertices.push_back({_world[i] - miter * halfWidth, c, {t, 0}});
    _vertices.push_back({_world[i] + miter * halfWidth, c, {t, 1}});
    if (i + 1 < n) {
      // Point i owns vertices 2i and 2i + 1, one on either edge. Segment 0 therefore gives
      // triangles 0, 1, 3 and 3, 2, 0.
      const auto a = static_cast<std::uint32_t>(2 * i);
      for (std::uint32_t k : {a, a + 1, a + 3, a + 3, a + 2, a}) _indices.push_back(k);
    }
  }
  context.list.Add(_vertices, _indices, settings);
}

}  // namespace engine
