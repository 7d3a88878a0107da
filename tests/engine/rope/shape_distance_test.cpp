// The closest surfaces of Bullet shapes to a point, which the rope solver's
// collider contacts stand on: exact shapes, GJK shapes, meshes, compounds.
#include "engine/rope/detail/shape_distance.h"

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using engine::detail::SurfacePoint;

// Points pile up in the order they are reported and nothing empties the list between queries, so a
// test that reuses one sink must clear it or know that it is still empty.
struct Collect final : engine::detail::SurfaceSink {
  void Add(const SurfacePoint& p) override { points.push_back(p); }
  std::vector<SurfacePoint> points;
};

btTransform At(btVector3 origin, btQuaternion rotation = btQuaternion::getIdentity()) {
  return btTransform(rotation, origin);
}

// The pose places the shape in the world and the point is given in world coordinates too. The
// distance is negative inside the shape, and the normal is scaled to unit length before it is
// compared.
struct Case {
  const char* name;
  std::shared_ptr<btCollisionShape> shape;
  btTransform pose;
  btVector3 point;
  float distance;
  btVector3 normal;
};

TEST(ShapeDistance, GivesTheClosestSurfaceWithItsNormalAndSignedDistance) {
  auto box = std::make_shared<btBoxShape>(btVector3(1, 0.5f, 2));
  auto cylinder = std::make_shared<btCylinderShape>(btVector3(0.5f, 1, 0.5f));
  auto compound = std::make_shared<btCompoundShape>();
  // The compound keeps a bare pointer to its child, so the box must outlive it. The child's top is
  // at y = 0.5 around x = 3, half a unit under the query at y = 1.
  compound->addChildShape(At({3, 0, 0}), box.get());
  const btQuaternion quarterTurnZ(btVector3(0, 0, 1), SIMD_HALF_PI);
  // Past the box's edge the closest point is (1, 0.5): the offset (0.3, 0.4) is 0.5 long and gives
  // the normal (0.6, 0.8). The plane sits at 1 along its normal and its pose lifts it by 1, so y =
  // 2.5 is 0.5 above it.
  const Case cases[] = {
      {"sphere outside", std::make_shared<btSphereShape>(1), At({0, 0, 0}), {0, 3, 0}, 2, {0, 1, 0}},
      {"sphere inside", std::make_shared<btSphereShape>(1), At({1, 0, 0}), {1.5f, 0, 0}, -0.5f, {1, 0, 0}},
      {"box above its top", box, At({0, 0, 0}), {0.3f, 0.8f, -1}, 0.3f, {0, 1, 0}},
      {"box past an edge", box, At({0, 0, 0}), {1.3f, 0.9f, 0}, 0.5f, {0.6f, 0.8f, 0}},
      {"box inside near a side", box, At({0, 0, 0}), {0.9f, 0, 0}, -0.1f, {1, 0, 0}},
      {"turned box", box, At({0, 0, 0}, quarterTurnZ), {0.8f, 0, 0}, 0.3f, {1, 0, 0}},
      {"capsule side", std::make_shared<btCapsuleShape>(0.5f, 2), At({0, 0, 0}), {0, 0.5f, 1}, 0.5f, {0, 0, 1}},
      {"capsule end", std::make_shared<btCapsuleShape>(0.5f, 2), At({0, 0, 0}), {0, 2, 0}, 0.5f, {0, 1, 0}},
      {"plane",
       std::make_shared<btStaticPlaneShape>(btVector3(0, 1, 0), 1),
       At({0, 1, 0}),
       {5, 2.5f, 3},
       0.5f,
       {0, 1, 0}},
      {"cylinder side (GJK)", cylinder, At({0, 0, 0}), {1.5f, 0, 0}, 1, {1, 0, 0}},
      {"cylinder inside (EPA)", cylinder, At({0, 0, 0}), {0, 0.9f, 0}, -0.1f, {0, 1, 0}},
      {"compound child", compound, At({0, 0, 0}), {3, 1, 0}, 0.5f, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Collect out;
    engine::detail::ClosestSurfaces(*c.shape, c.pose, c.point, 5, out);
    ASSERT_EQ(out.points.size(), 1u);
    const SurfacePoint& p = out.points[0];
    EXPECT_NEAR(p.distance, c.distance, 2e-3f);
    EXPECT_NEAR(p.normal.dot(c.normal.normalized()), 1, 1e-4f);
    // The point lies on the surface, the distance away from the query along the normal.
    EXPECT_NEAR((p.point + p.normal * p.distance - c.point).length(), 0, 3e-3f);
  }
}

TEST(ShapeDistance, ReportsNothingBeyondTheReach) {
  btBoxShape box(btVector3(1, 1, 1));
  Collect out;
  // The top face is 2 away, between the two reaches. The second count of one also relies on this
  // query having added nothing.
  engine::detail::ClosestSurfaces(box, At({0, 0, 0}), {0, 3, 0}, 1.5f, out);
  EXPECT_TRUE(out.points.empty());
  engine::detail::ClosestSurfaces(box, At({0, 0, 0}), {0, 3, 0}, 2.5f, out);
  EXPECT_EQ(out.points.size(), 1u);
}

TEST(ShapeDistance, MeshesReportEveryTriangleWithinReach) {
  // A flat square of two triangles at y = 0, and a point above its diagonal.
  btTriangleMesh mesh;
  mesh.addTriangle({-1, 0, -1}, {1, 0, -1}, {1, 0, 1});
  mesh.addTriangle({-1, 0, -1}, {1, 0, 1}, {-1, 0, 1});
  // The shape reads its triangles through the pointer, so the mesh has to stay alive as long as
  // the shape.
  btBvhTriangleMeshShape shape(&mesh, true);
  Collect out;
  engine::detail::ClosestSurfaces(shape, At({0, 2, 0}), {0.2f, 2.3f, 0.2f}, 0.5f, out);
  ASSERT_EQ(out.points.size(), 2u);
  for (const SurfacePoint& p : out.points) {
    EXPECT_NEAR(p.distance, 0.3f, 1e-5f);
    EXPECT_NEAR(p.normal.y(), 1, 1e-5f);
  }
  // Under the mesh the normal points down: a triangle has two sides.
  out.points.clear();
  // This point is 0.1 under the second triangle. The first one's nearest point is on the diagonal,
  // 0.7 / sqrt(2) = 0.495 to the side, so about 0.505 away and just out of reach.
  engine::detail::ClosestSurfaces(shape, At({0, 2, 0}), {-0.5f, 1.9f, 0.2f}, 0.5f, out);
  ASSERT_EQ(out.points.size(), 1u);
  EXPECT_NEAR(out.points[0].normal.y(), -1, 1e-5f);
}

}  // namespace
