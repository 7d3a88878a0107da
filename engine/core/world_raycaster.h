#pragma once
// What the UI's event system asks when no graphic takes a screen point: the
// physics modules that own colliders in the world answer along the point's
// line of sight. The event system knows only this interface, so pointer
// routing does not depend on any physics module, and a module that is not
// running (no 2D system yet) is never created just to be asked.
#include "engine/core/math/ray.h"
#include "engine/core/math/vector3.h"

namespace engine {

class GameObject;

struct WorldRaycastHit {
  GameObject* gameObject = nullptr;
  Vector3 point;
  float distance = 0;  // along the ray, from its origin
};

class WorldRaycaster {
 public:
  virtual ~WorldRaycaster() = default;
  // The nearest collider the ray meets; false when it meets none.
  virtual bool RaycastWorld(const Ray& ray, WorldRaycastHit& hit) = 0;
};

}  // namespace engine
