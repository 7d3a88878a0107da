#pragma once
// 2D physics queries and settings for game code. Layer masks are bit sets
// of physics layers; the default for ray tests leaves out layer 2 ("Ignore Raycast").
#include <vector>

#include "engine/core/math/vector2.h"
#include "engine/physics2d/raycast_hit_2d.h"

namespace engine {

class Collider2D;

class Physics2D {
 public:
  static constexpr int IgnoreRaycastLayer = 2;
  static constexpr unsigned DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);

  // Every collider the segment from `origin` along `direction` over
  // `distance` touches, nearest first, including one it starts inside
  // (Box2D's own ray cast skips that one). Fills `hits` (cleared first) and returns the count.
  static int RaycastAll(Vector2 origin, Vector2 direction, float distance, std::vector<RaycastHit2D>& hits,
                        unsigned layerMask = DefaultRaycastLayers);
  // The first collider (in creation order) containing the world point, or null.
  static Collider2D* OverlapPoint(Vector2 point, unsigned layerMask = DefaultRaycastLayers);

  static Vector2 Gravity();
  static void SetGravity(Vector2 gravity);
};

}  // namespace engine
