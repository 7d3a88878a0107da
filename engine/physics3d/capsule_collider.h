#pragma once
// A capsule collider along one of the object's axes (Direction 0 x, 1 y, 2 z).
// Height is the whole length, caps included; a height below twice the
// radius makes a sphere. The radius grows with the larger of the two other axes' scale.
#include "engine/physics3d/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  float Radius = 0.5f;
  float Height = 2;
  int Direction = 1;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) override;
};

}  // namespace engine
