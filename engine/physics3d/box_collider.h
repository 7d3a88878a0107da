#pragma once
// A box collider: Size is the full extent along the object's axes, before its scale.
#include "engine/physics3d/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vector3 Size{1, 1, 1};

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) override;
};

}  // namespace engine
