#include "engine/rope/rope_tube.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/math/matrix4x4.h"
#include "engine/render/draw_list.h"
#include "engine/rope/rope_actor.h"
#include "engine/rope/rope_solver.h"

namespace engine {

namespace {

Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

// Any unit vector at right angles to `axis`.
Vector3 Perpendicular(Vector3 axis) {
  const Vector3 other = std::abs(axis.y) < 0.9f ? Vector3::Up() : Vector3::Right();
  return Vector3::Cross(other, axis).Normalized();
}

}  // namespace

void RopeTube::Rebuild() {
  _centres.clear();
  const RopeActor* rope = GetComponent<RopeActor>();
  const RopeSolver* solver = rope ? rope->Solver() : nullptr;
  if (!solver) {
    Build({}, 0);
    return;
  }
  const auto positions = solver->Positions();
  for (int slot : rope->SolverIndices()) _centres.push_back({positions[slot].x, positions[slot].y, positions[slot].z});
  Build(_centres, rope->Radius);
}

void RopeTube::Build(std::span<const Vector3> centres, float radius) {
  _path.clear();
  _positions.clear();
  _normals.clear();
  _indices.clear();
  _vertices.clear();
  if (centres.empty() || !(radius > 0)) return;
  const int sides = std::max(3, Sides);
  const int between = std::max(0, Smoothing);
  const auto n = static_cast<int>(centres.size());

  // The centre line, through every particle.
  auto at = [&](int i) { return centres[std::clamp(i, 0, n - 1)]; };
  for (int i = 0; i + 1 < n; ++i)
    for (int k = 0; k <= between; ++k)
      _path.push_back(CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), static_cast<float>(k) / (between + 1)));
  _path.push_back(centres[n - 1]);

  // The direction from head to tail at the first point; a rope of one
  // particle, or one folded on a point, points along x.
  const auto rings = static_cast<int>(_path.size());
  auto tangent = [&](int k, Vector3 fallback) {
    const Vector3 d = _path[std::min(k + 1, rings - 1)] - _path[std::max(k - 1, 0)];
    return d.SqrMagnitude() > 1e-16f ? d.Normalized() : fallback;
  };
  Vector3 axis = tangent(0, Vector3::Right());
  Vector3 normal = Perpendicular(axis);
  const Vector3 headAxis = axis;
  const Vector3 headNormal = normal;
  const float headRadius = radius * std::max(1.0f, HeadScale);
  const int stacks = std::max(2, sides / 2);

  // The head: a ball around particle 0, its poles along the rope.
  Cap(_path[0], headAxis, headNormal, Vector3::Cross(headAxis, headNormal), headRadius, -0.5f, 0.5f, 2 * stacks);

  // The body: one ring per point, each turned from the last by the least rotation.
  for (int k = 0; k < rings; ++k) {
    const Vector3 next = tangent(k, axis);
    const Vector3 carried = normal - next * Vector3::Dot(normal, next);
    normal = carried.SqrMagnitude() > 1e-12f ? carried.Normalized() : Perpendicular(next);
    axis = next;
    const auto first = static_cast<std::uint32_t>(_positions.size());
    Ring(_path[k], axis, normal, Vector3::Cross(axis, normal), radius, 0);
    if (k > 0) Strip(first - static_cast<std::uint32_t>(sides + 1), first);
  }

  // The tail: half a ball closing the last ring.
  Cap(_path[rings - 1], axis, normal, Vector3::Cross(axis, normal), radius, 0, 0.5f, stacks);

  _vertices.resize(_positions.size());
  for (std::size_t i = 0; i < _positions.size(); ++i) _vertices[i].position = _positions[i];
}

void RopeTube::Collect(DrawContext& context) {
  if (_indices.empty()) return;
  // Sorted by the head, where the eye is drawn to.
  DrawSettings settings = Settings(context, _positions.front(), nullptr);
  if (!settings.material) return;
  context.list.AddLit(_vertices, _normals, _indices, Matrix4x4::Identity(), settings);
}

// A ring of Sides + 1 vertices (the first repeated, so texture seams can
// come later) at latitude `along` (in half turns) of a ball around `centre`.
void RopeTube::Ring(Vector3 centre, Vector3 axis, Vector3 normal, Vector3 binormal, float radius, float along) {
  const int sides = std::max(3, Sides);
  const float phi = along * std::numbers::pi_v<float>;
  const float c = std::cos(phi), s = std::sin(phi);
  for (int j = 0; j <= sides; ++j) {
    const float theta = 2 * std::numbers::pi_v<float> * static_cast<float>(j % sides) / static_cast<float>(sides);
    const Vector3 around = normal * std::cos(theta) + binormal * std::sin(theta);
    const Vector3 out = around * c + axis * s;
    _positions.push_back(centre + out * radius);
    _normals.push_back(out);
  }
}

// Triangles between two rings, the second further along the axis, wound
// counter-clockwise seen from outside.
void RopeTube::Strip(std::uint32_t first, std::uint32_t second) {
  const auto sides = static_cast<std::uint32_t>(std::max(3, Sides));
  for (std::uint32_t j = 0; j < sides; ++j) {
    const std::uint32_t a = first + j, b = first + j + 1, c = second + j, d = second + j + 1;
    _indices.insert(_indices.end(), {a, b, c, b, d, c});
  }
}

void RopeTube::Cap(Vector3 centre, Vector3 axis, Vector3 normal, Vector3 binormal, float radius, float from, float to,
                   int stacks) {
  const auto sides = static_cast<std::uint32_t>(std::max(3, Sides));
  for (int k = 0; k <= stacks; ++k) {
    const auto first = static_cast<std::uint32_t>(_positions.size());
    Ring(centre, axis, normal, binormal, radius,
         from + (to - from) * static_cast<float>(k) / static_cast<float>(stacks));
    if (k > 0) Strip(first - (sides + 1), first);
  }
}

}  // namespace engine
