#pragma once
// One contact of a rope particle, as the solver reports it after each step:
// with a collider of the collision world, or with another particle. Two
// particles that touch make one contact, the lower simplex index first.
#include "engine/core/math/vector3.h"

class btCollisionObject;

namespace engine {

struct RopeContact {
  // The gap between the particle's surface and the other surface at the end
  // of the step; negative when they overlap. Contacts are reported while the
  // gap is below the solver's contact offset, so the ones touching are those
  // with a gap of (nearly) zero.
  float Distance = 0;
  // Unit; the direction in which the other body pushes the first one.
  Vector3 Normal;
  // On the other body's surface, world space.
  Vector3 Point;
  // The particle, as a simplex index (RopeSolver::Simplices maps it to a slot).
  int BodyA = -1;
  // Collider contacts: the collision object's index in its world's object
  // array. Particle contacts: the other particle's simplex index.
  int BodyB = -1;
  // Collider contacts only; null between particles.
  const btCollisionObject* Collider = nullptr;
};

}  // namespace engine
