#pragma once
// A sphere collider; its radius grows with the largest axis of the object's scale.
#include "engine/physics3d/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float Radius = 0.5f;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) override;
};

}  // namespace engine
