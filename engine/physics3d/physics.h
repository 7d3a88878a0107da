#pragma once
// 3D physics queries and settings for game code, on the active scene's
// world. Layer masks are bit sets of physics layers; the default for ray
// tests leaves out layer 2 ("Ignore Raycast"). Triggers are left out of ray
// tests unless asked for. A ray that starts inside a convex collider does not
// report that collider (Bullet's ray test meets surfaces from outside).
#include <limits>
#include <vector>

#include "engine/core/math/vector3.h"
#include "engine/physics3d/raycast_hit.h"

namespace engine {

class Physics {
 public:
  static constexpr int IgnoreRaycastLayer = 2;
  static constexpr unsigned DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // The nearest collider on the ray from `origin` along `direction` within `maxDistance`.
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                      unsigned layerMask = DefaultRaycastLayers, bool hitTriggers = false);
  // Every collider on the ray, nearest first; fills `hits` (cleared first) and returns the count.
  static int RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits, float maxDistance = Infinity,
                        unsigned layerMask = DefaultRaycastLayers, bool hitTriggers = false);

  static Vector3 Gravity();
  static void SetGravity(Vector3 gravity);
  // The layer collision matrix of the project settings, changed at run time.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace engine
