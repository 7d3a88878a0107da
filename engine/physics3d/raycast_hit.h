#pragma once
// What a 3D ray test found: the collider, the body it moves with (or null),
// the world point and surface normal, and the distance from the ray's origin.
#include "engine/core/math/vector3.h"

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Vector3 point;
  Vector3 normal;
  float distance = 0;
};

}  // namespace engine
