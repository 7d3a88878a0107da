#pragma once
// A hinge: the bodies turn about Axis through Anchor only, optionally
// between two angles (degrees, measured from the pose at build time).
#include "engine/physics3d/joint.h"

namespace engine {

class HingeJoint : public Joint {
 public:
  bool UseLimits = false;
  float MinAngle = -45;
  float MaxAngle = 45;

 protected:
  std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                    const btTransform& frameB) override;
};

}  // namespace engine
