#pragma once
// The poses at which the rope solver last met the collision objects of its
// world, and the motion of each object from that pose to its current one.
// A collider moved between two steps (by code, or by the physics step as a
// kinematic or dynamic body) is thus swept through the step from where it
// was to where it is, whatever velocity it claims; one that did not move
// keeps the velocity it was given (a rigid body's, or the interpolation
// velocity of a plain collision object) as the speed of its surface.
//
// Objects are told apart by address and broadphase id, so an object made at
// the address of a removed one is seen first, not swept from the old pose.
// Nothing here allocates once the lists have grown to the world's size.
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <vector>

class btCollisionObject;

namespace engine::detail {

struct ColliderMotion {
  btTransform from;    // the pose at the last step; the current one for an object met first
  btVector3 linear;    // of the pose's origin, per second
  btVector3 angular;   // radians per second, about the pose's origin
  bool swept = false;  // moved since the last step: the surface travels from `from` to the current pose
};

class ColliderPoses {
 public:
  // The motion of `object` over the `stepTime` since the last step; remembers its current pose for the next.
  ColliderMotion Advance(const btCollisionObject& object, float stepTime);
  // Room for the motions of `objects` collision objects in both lists, so
  // that steps after the first allocate nothing while the world keeps its size.
  void Reserve(std::size_t objects);
  // Ends the step: objects not met in it are forgotten.
  void EndStep();

 private:
  struct Entry {
    const btCollisionObject* object;
    int id;
    btTransform pose;
  };
  std::vector<Entry> _last;  // sorted by address
  std::vector<Entry> _next;
};

}  // namespace engine::detail
