#include "engine/render/view_frustum.h"

#include <cmath>

namespace engine {

Bounds Bounds::Transformed(const Matrix4x4& toWorld) const {
  // Each world half-size is the sum of the local half-sizes along the
  // matrix's row, taken without sign: the box around the turned box.
  const Matrix4x4& m = toWorld;
  const Vector3 e = extents;
  return {m.MultiplyPoint(center),
          {std::fabs(m.At(0, 0)) * e.x + std::fabs(m.At(0, 1)) * e.y + std::fabs(m.At(0, 2)) * e.z,
           std::fabs(m.At(1, 0)) * e.x + std::fabs(m.At(1, 1)) * e.y + std::fabs(m.At(1, 2)) * e.z,
           std::fabs(m.At(2, 0)) * e.x + std::fabs(m.At(2, 1)) * e.y + std::fabs(m.At(2, 2)) * e.z}};
}

ViewFrustum::ViewFrustum(const Matrix4x4& viewProjection) : _culls(true) {
  // A clip-space point is inside when -w <= x, y, z <= w: each bound is a
  // sum or difference of the matrix's last row with one of the others.
  const Matrix4x4& m = viewProjection;
  auto row = [&](int r) { return std::array<float, 4>{m.At(r, 0), m.At(r, 1), m.At(r, 2), m.At(r, 3)}; };
  const auto w = row(3);
  int next = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const auto a = row(axis);
    for (const float sign : {1.0f, -1.0f}) {
      _planes[static_cast<std::size_t>(next++)] = {
          {w[0] + sign * a[0], w[1] + sign * a[1], w[2] + sign * a[2]}, w[3] + sign * a[3]};
    }
  }
}

bool ViewFrustum::Sees(const Bounds& box) const {
  if (!_culls) return true;
  for (const Plane& p : _planes) {
    const float reach = std::fabs(p.normal.x) * box.extents.x + std::fabs(p.normal.y) * box.extents.y +
                        std::fabs(p.normal.z) * box.extents.z;
    if (Vector3::Dot(p.normal, box.center) + p.offset < -reach) return false;
  }
  return true;
}

}  // namespace engine
