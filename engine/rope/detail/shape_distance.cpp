/*
 * Finds where a collision shape's surface lies closest to a point and hands each result within
 * reach to a sink, as a world-space point, an outward normal and a distance. ClosestSurfaces picks
 * a closed-form routine for simple shapes, recurses into compounds, visits the triangles of
 * concave shapes and leaves other convex shapes to Bullet's GJK. The closed-form routines work in
 * the shape's own space and go through Emit, while GJK already answers in world space. Distances
 * are negative inside solid shapes, so a sink can receive several results, including penetrating
 * ones, from one call.
 */
#include "engine/rope/detail/shape_distance.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <LinearMath/btAabbUtil2.h>

#include <cmath>

namespace engine::detail {

namespace {

constexpr btScalar kTiny = btScalar(1e-9);

// A direction to push along when the point sits exactly on a feature.
btVector3 Direction(const btVector3& v, const btVector3& fallback) {
  // The threshold applies to the squared length, so vectors shorter than about 3e-5 take the
  // fallback.
  const btScalar len2 = v.length2();
  return len2 > kTiny ? v / std::sqrt(len2) : fallback;
}

// Hands a result found in the shape's own space to the sink in world space.
void Emit(const btTransform& pose, const btVector3& localPoint, const btVector3& localNormal, btScalar distance,
          btScalar reach, SurfaceSink& sink) {
  // Only the far side is cut off: a negative distance passes however deep the point is. The
  // distance is not rescaled, which relies on the pose only turning and moving.
  if (distance > reach) return;
  sink.Add({pose * localPoint, pose.getBasis() * localNormal, distance});
}

void Sphere(const btSphereShape& s, const btTransform& pose, const btVector3& p, btScalar reach, SurfaceSink& sink) {
  const btVector3 local = pose.invXform(p);
  const btScalar radius = s.getRadius();
  const btVector3 n = Direction(local, btVector3(0, 1, 0));
  Emit(pose, n * radius, n, local.length() - radius, reach, sink);
}

void Box(const btBoxShape& box, const btTransform& pose, const btVector3& p, btScalar reach, SurfaceSink& sink) {
  const btVector3 local = pose.invXform(p);
  // Bullet keeps a box's margin apart from its core extents; the full size is needed here for the
  // true faces.
  const btVector3 h = box.getHalfExtentsWithMargin();
  const btVector3 clamped(btClamped(local.x(), -h.x(), h.x()), btClamped(local.y(), -h.y(), h.y()),
                          btClamped(local.z(), -h.z(), h.z()));
  const btVector3 outside = local - clamped;
  // Clamping moves only a point outside the box, so a difference of almost nothing means the point
  // is inside or on the surface.
  if (outside.length2() > kTiny) {
    const btScalar d = outside.length();
    Emit(pose, clamped, outside / d, d, reach, sink);
    return;
  }
  // Inside: out through the nearest face.
  int axis = 0;
  // With half extents (1, 2, 3) and a point at (0.5, -1.8, 0) the depths are 0.5, 0.2 and 3, so
  // the result is the -y face at (0.5, -2, 0) with distance -0.2. On a tie the lower axis wins.
  btScalar best = h[0] - std::abs(local[0]);
  for (int a = 1; a < 3; ++a) {
    const btScalar depth = h[a] - std::abs(local[a]);
    if (depth < best) best = depth, axis = a;
  }
  btVector3 n(0, 0, 0);
  n[axis] = local[axis] < 0 ? btScalar(-1) : btScalar(1);
  btVector3 onFace = local;
  onFace[axis] = n[axis] * h[axis];
  Emit(pose, onFace, n, -best, reach, sink);
}

void Capsule(const btCapsuleShape& c, const btTransform& pose, const btVector3& p, btScalar reach, SurfaceSink& sink) {
  const btVector3 local = pose.invXform(p);
  const int up = c.getUpAxis();
  btVector3 onAxis(0, 0, 0);
  // Bullet's half height covers the straight part without the caps, so clamping to it gives the
  // nearest point of the inner segment.
  onAxis[up] = btClamped(local[up], -c.getHalfHeight(), c.getHalfHeight());
  btVector3 side(0, 0, 0);
  // For a point on the segment any sideways direction is equally near; the next axis round is
  // always perpendicular to the capsule's own.
  side[(up + 1) % 3] = 1;
  const btVector3 n = Direction(local - onAxis, side);
  Emit(pose, onAxis + n * c.getRadius(), n, (local - onAxis).length() - c.getRadius(), reach, sink);
}

void Plane(const btStaticPlaneShape& plane, const btTransform& pose, const btVector3& p, btScalar reach,
           SurfaceSink& sink) {
  const btVector3 local = pose.invXform(p);
  const btVector3& n = plane.getPlaneNormal();
  // The plane holds the points where n.dot(x) equals the constant, so anything behind it gets a
  // negative distance, without limit.
  const btScalar d = n.dot(local) - plane.getPlaneConstant();
  Emit(pose, local - n * d, n, d, reach, sink);
}

// Closest point of triangle abc to p (Ericson, Real-Time Collision Detection, 5.1.5).
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
  const btVector3 ab = b - a, ac = c - a, ap = p - a;
  const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
  // Corners are tested before the edges next to them, and the face comes last, so each later case
  // can rely on the earlier ones having failed.
  if (d1 <= 0 && d2 <= 0) return a;
  const btVector3 bp = p - b;
  const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const btScalar vc = d1 * d4 - d3 * d2;
  // For a = (0, 0, 0), b = (4, 0, 0), c = (0, 4, 0) and p = (1, -1, 0), d1 is 4, d3 is -12 and vc
  // is -64, so the point lies 4/16 along ab, at (1, 0, 0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const btVector3 cp = p - c;
  const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const btScalar vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const btScalar va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // va, vb and vc are the unscaled weights of the corners. With the same triangle and p = (1, 1,
  // 5) they are 128, 64 and 64, which gives (1, 1, 0).
  const btScalar denom = 1 / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// Reports every triangle within reach on its own, without keeping the nearest. It holds references
// to the pose and the sink, so it must not outlive the call that made it.
class TriangleVisitor : public btTriangleCallback {
 public:
  TriangleVisitor(const btTransform& pose, const btVector3& local, btScalar reach, SurfaceSink& sink)
      : _pose(pose), _local(local), _reach(reach), _sink(sink) {}

  void processTriangle(btVector3* t, int /*partId*/, int /*triangleIndex*/) override {
    const btVector3 q = ClosestOnTriangle(_local, t[0], t[1], t[2]);
    // The sign of this normal follows the winding, which is why it is turned towards the point
    // before serving as the fallback below.
    const btVector3 face = Direction((t[1] - t[0]).cross(t[2] - t[0]), btVector3(0, 1, 0));
    const btVector3 away = _local - q;
    // A point on the triangle's plane pushes out along the face; a triangle
    // has no inside, so the distance is never negative.
    const btVector3 n = Direction(away, face.dot(away) < 0 ? -face : face);
    Emit(_pose, q, n, away.length(), _reach, _sink);
  }

 private:
  const btTransform& _pose;
  btVector3 _local;
  btScalar _reach;
  SurfaceSink& _sink;
};

// Keeps the last contact the detector reports; found stays false when it reports none.
class ConvexResult : public btDiscreteCollisionDetectorInterface::Result {
 public:
  void setShapeIdentifiersA(int, int) override {}
  void setShapeIdentifiersB(int, int) override {}
  void addContactPoint(const btVector3& normalOnBInWorld, const btVector3& pointInWorld, btScalar depth) override {
    found = true;
    normal = normalOnBInWorld;
    point = pointInWorld;
    distance = depth;
  }
  bool found = false;
  btVector3 normal{0, 1, 0};
  btVector3 point{0, 0, 0};
  btScalar distance = 0;
};

void Convex(const btConvexShape& shape, const btTransform& pose, const btVector3& p, btScalar reach,
            SurfaceSink& sink) {
  // GJK is steadier on a small ball than on a bare point; its radius is added back.
  constexpr btScalar kProbe = btScalar(1e-3);
  btSphereShape probe(kProbe);
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver epa;
  btGjkPairDetector gjk(&probe, &shape, &simplex, &epa);
  btGjkPairDetector::ClosestPointInput input;
  // The probe is shape A and the collision shape is B, so the normal on B points from the shape
  // towards the probe.
  input.m_transformA.setIdentity();
  input.m_transformA.setOrigin(p);
  input.m_transformB = pose;
  ConvexResult result;
  gjk.getClosestPoints(input, result, nullptr);
  if (!result.found) return;
  // The gap is measured from the probe's surface: a point 0.5 away is reported as 0.499.
  const btScalar distance = result.distance + kProbe;
  if (distance > reach) return;
  sink.Add({result.point, Direction(result.normal, btVector3(0, 1, 0)), distance});
}

}  // namespace

void ClosestSurfaces(const btCollisionShape& shape, const btTransform& pose, const btVector3& point, btScalar reach,
                     SurfaceSink& sink) {
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: Sphere(static_cast<const btSphereShape&>(shape), pose, point, reach, sink); return;
    case BOX_SHAPE_PROXYTYPE: Box(static_cast<const btBoxShape&>(shape), pose, point, reach, sink); return;
    case CAPSULE_SHAPE_PROXYTYPE: Capsule(static_cast<const btCapsuleShape&>(shape), pose, point, reach, sink); return;
    case STATIC_PLANE_PROXYTYPE: Plane(static_cast<const btStaticPlaneShape&>(shape), pose, point, reach, sink); return;
    case COMPOUND_SHAPE_PROXYTYPE: {
      const auto& compound = static_cast<const btCompoundShape&>(shape);
      const btVector3 r(reach, reach, reach);
      for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        // Child transforms are relative to the compound, and chaining the poses lets nested
        // compounds work through the same recursion.
        const btTransform childPose = pose * compound.getChildTransform(i);
        const btCollisionShape& child = *compound.getChildShape(i);
        btVector3 mn, mx;
        child.getAabb(childPose, mn, mx);
        // A cheap rejection by bounding box; children that pass are still held to the exact reach
        // in their own routine.
        if (!TestAabbAgainstAabb2(mn, mx, point - r, point + r)) continue;
        ClosestSurfaces(child, childPose, point, reach, sink);
      }
      return;
    }
    default: break;
  }
  if (shape.isConcave()) {
    const btVector3 local = pose.invXform(point);
    // A ball's bounding box has the same size in every frame.
    const btVector3 r(reach, reach, reach);
    TriangleVisitor visitor(pose, local, reach, sink);
    // The query box can also bring in triangles beyond reach, which Emit then drops.
    static_cast<const btConcaveShape&>(shape).processAllTriangles(&visitor, local - r, local + r);
  } else if (shape.isConvex()) {
    Convex(static_cast<const btConvexShape&>(shape), pose, point, reach, sink);
  }
}

}  // namespace engine::detail
