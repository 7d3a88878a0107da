/*
 * Builds a Bullet hinge from the joint's frames, to a second body or to the world, and applies
 * angle limits when asked.
 */
#include "engine/physics3d/hinge_joint.h"

#include <btBulletDynamicsCommon.h>

#include <stdexcept>
#include <string>

#include "engine/core/math/mathf.h"

namespace engine {

std::unique_ptr<btTypedConstraint> HingeJoint::MakeConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                              const btTransform& frameB) {
  // Bullet's hinge turns about the frame's z axis; ours is x.
  auto zAlong = [](const btTransform& f) {
    const btMatrix3x3& m = f.getBasis();
    // The columns shift cyclically to old y, old z, old x, which puts our axis on z. Swapping just
    // two columns would mirror the frame. From the identity, the new z is (1, 0, 0).
    btMatrix3x3 basis(m[0][1], m[0][2], m[0][0], m[1][1], m[1][2], m[1][0], m[2][1], m[2][2], m[2][0]);
    return btTransform(basis, f.getOrigin());
  };
  std::unique_ptr<btHingeConstraint> hinge =
      b ? std::make_unique<btHingeConstraint>(a, *b, zAlong(frameA), zAlong(frameB), false)
        : std::make_unique<btHingeConstraint>(a, zAlong(frameA), false);
  if (UseLimits) {
    // Bullet reads a lower limit above the upper one as no limit at all, so that order is refused.
    if (MinAngle > MaxAngle)
      throw std::invalid_argument("a hinge's minimum angle " + std::to_string(MinAngle) + " is above its maximum " +
                                  std::to_string(MaxAngle));
    hinge->setLimit(MinAngle * Mathf::Deg2Rad, MaxAngle * Mathf::Deg2Rad);
  }
  return hinge;
}

}  // namespace engine
