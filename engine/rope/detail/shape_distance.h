#pragma once
// Closest features of a Bullet collision shape to a point, for the rope
// solver's particle contacts. Every feature of the shape whose surface lies
// within `reach` of the point is handed to the sink with the point on the
// surface, the unit normal pointing from the surface towards the point, and
// the signed distance from the surface to the point (negative inside).
//
// Spheres, boxes, capsules and planes are solved exactly; other convex shapes
// through Bullet's GJK/EPA; triangle meshes and height fields triangle by
// triangle; compounds child by child. Nothing here allocates.
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

class btCollisionShape;

namespace engine::detail {

struct SurfacePoint {
  btVector3 point;    // on the shape's surface, world space
  btVector3 normal;   // unit, from the surface towards the query point
  btScalar distance;  // from the surface to the query point; negative inside the shape
};

class SurfaceSink {
 public:
  virtual void Add(const SurfacePoint& p) = 0;

 protected:
  ~SurfaceSink() = default;
};

void ClosestSurfaces(const btCollisionShape& shape, const btTransform& pose, const btVector3& point, btScalar reach,
                     SurfaceSink& sink);

}  // namespace engine::detail
