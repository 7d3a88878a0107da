#pragma once
// What a camera pass can see, for culling: the six planes of its view
// volume, taken from the pass's view-projection matrix, and the boxes
// tested against them. A box is kept by its centre and half-size along the
// axes; a box that reaches into the volume, or lies so near a corner that
// the planes cannot tell, counts as seen, so culling never drops what shows.
#include <array>

#include "engine/core/math/matrix4x4.h"
#include "engine/core/math/vector3.h"

namespace engine {

// An axis-aligned box.
struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size along each axis, never negative

  // The box from its lowest to its highest corner.
  static Bounds FromCorners(Vector3 low, Vector3 high) { return {(low + high) * 0.5f, (high - low) * 0.5f}; }
  // The box around this one carried through `toWorld` (an affine matrix).
  Bounds Transformed(const Matrix4x4& toWorld) const;
};

class ViewFrustum {
 public:
  // Everything is seen: the frustum of a pass that does not cull.
  ViewFrustum() = default;
  // The view volume of a perspective or orthographic view-projection (GL clip space).
  explicit ViewFrustum(const Matrix4x4& viewProjection);

  // False only when the box lies wholly outside one of the planes.
  bool Sees(const Bounds& box) const;

 private:
  struct Plane {
    Vector3 normal;  // pointing inside, not normalised
    float offset;    // a point p is inside when Dot(normal, p) + offset >= 0
  };
  std::array<Plane, 6> _planes{};
  bool _culls = false;
};

}  // namespace engine
