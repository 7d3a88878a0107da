/*
 * Builds a Bullet cone-twist constraint from the joint's three limits, either between two bodies
 * or, when b is null, between body a and the world using frameA alone.
 */
#include "engine/physics3d/character_joint.h"

#include <btBulletDynamicsCommon.h>

#include <stdexcept>
#include <string>

#include "engine/core/math/mathf.h"

namespace engine {

std::unique_ptr<btTypedConstraint> CharacterJoint::MakeConstraint(btRigidBody& a, btRigidBody* b,
                                                                  const btTransform& frameA,
                                                                  const btTransform& frameB) {
  // Limits are checked before anything is built; 0 and 180 themselves are allowed.
  for (float limit : {TwistLimit, Swing1Limit, Swing2Limit})
    if (limit < 0 || limit > 180)
      throw std::invalid_argument("a character joint's limits lie between 0 and 180 degrees, got " +
                                  std::to_string(limit));
  // Bullet's cone twists about the frame's x axis, as ours does.
  std::unique_ptr<btConeTwistConstraint> cone = b ? std::make_unique<btConeTwistConstraint>(a, *b, frameA, frameB)
                                                  : std::make_unique<btConeTwistConstraint>(a, frameA);
  // Bullet takes both swings first and the twist last, in radians: the defaults become about
  // 0.785, 0.785 and 0.349.
  cone->setLimit(Swing1Limit * Mathf::Deg2Rad, Swing2Limit * Mathf::Deg2Rad, TwistLimit * Mathf::Deg2Rad);
  return cone;
}

}  // namespace engine
