// The shapes of the box, sphere, capsule and mesh colliders.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/capsule_collider.h"
#include "engine/physics3d/mesh_collider.h"
#include "engine/physics3d/sphere_collider.h"

namespace engine {

namespace {

// The negated test catches NaN along with zero and negative values, so a scale of 0 on an axis
// that counts ends here as well.
void RequirePositive(float value, const char* what) {
  if (!(value > 0)) throw std::invalid_argument(std::string(what) + " must be positive, got " + std::to_string(value));
}

}  // namespace

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vector3 scale) {
  // Bullet takes half extents: a Size of (2, 1, 1) under a scale of (1, 3, 1) gives (1, 1.5, 0.5).
  Vector3 half = Vector3::Scale(Size, scale) * 0.5f;
  RequirePositive(std::min({half.x, half.y, half.z}), "every side of a box collider");
  return std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vector3 scale) {
  float r = Radius * std::max({scale.x, scale.y, scale.z});
  RequirePositive(r, "the radius of a sphere collider");
  return std::make_unique<btSphereShape>(r);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vector3 scale) {
  if (Direction < 0 || Direction > 2)
    throw std::invalid_argument("a capsule's direction is 0 (x), 1 (y) or 2 (z), got " + std::to_string(Direction));
  // The length follows the scale of the capsule's own axis, the radius the larger of the other
  // two, since a Bullet capsule stays round across.
  float along = Direction == 0 ? scale.x : Direction == 1 ? scale.y : scale.z;
  float across = Direction == 0   ? std::max(scale.y, scale.z)
                 : Direction == 1 ? std::max(scale.x, scale.z)
                                  : std::max(scale.x, scale.y);
  float r = Radius * across;
  RequirePositive(r, "the radius of a capsule collider");
  // Height includes both caps, while Bullet wants the distance between their centres: height 2 and
  // radius 0.5 leave 1. A height below the diameter gives 0, which makes a sphere.
  float cylinder = std::max(0.0f, Height * along - 2 * r);
  if (Direction == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
  if (Direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
  return std::make_unique<btCapsuleShape>(r, cylinder);
}

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;
// The scaled vertices, indices and Bullet mesh are left out, because _mesh points into the arrays
// of the collider that built it.
MeshCollider::MeshCollider(const MeshCollider& other)
    : Collider(other), Vertices(other.Vertices), Triangles(other.Triangles) {}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(Vector3 scale) {
  if (Triangles.empty() || Triangles.size() % 3 != 0)
    throw std::invalid_argument("a mesh collider needs three vertex indices per triangle, got " +
                                std::to_string(Triangles.size()));
  // Bullet follows these indices without checking them, so a bad one has to be stopped before the
  // mesh is built.
  for (int index : Triangles)
    if (index < 0 || static_cast<std::size_t>(index) >= Vertices.size())
      throw std::invalid_argument("triangle vertex " + std::to_string(index) + " is not one of the " +
                                  std::to_string(Vertices.size()) + " vertices");
  _scaled.clear();
  for (Vector3 v : Vertices) {
    Vector3 s = Vector3::Scale(v, scale);
    _scaled.insert(_scaled.end(), {s.x, s.y, s.z});
  }
  _indices = Triangles;
  // Bullet keeps pointers to both arrays, not copies, so neither may be refilled or resized while
  // a shape made from them is in use. The strides are the bytes from one triangle or vertex to the
  // next.
  _mesh = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(_indices.size() / 3), _indices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(Vertices.size()), _scaled.data(), static_cast<int>(3 * sizeof(float)));
  // The shape refers to _mesh without owning it, so _mesh has to outlive the shape.
  return std::make_unique<btBvhTriangleMeshShape>(_mesh.get(), true);
}

}  // namespace engine
