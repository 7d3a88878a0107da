#pragma once
// A ball joint with limits, for limbs: the bodies may twist about Axis by
// up to TwistLimit degrees either way, and Axis may swing within a cone whose
// half-angles are Swing1Limit and Swing2Limit degrees in its two directions
// (SwingAxis fixes which way round the cone lies).
#include "engine/physics3d/joint.h"

namespace engine {

class CharacterJoint : public Joint {
 public:
  Vector3 SwingAxis{0, 1, 0};
  float TwistLimit = 20;
  float Swing1Limit = 45;
  float Swing2Limit = 45;

 protected:
  std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                    const btTransform& frameB) override;
  Vector3 SecondaryAxis() const override { return SwingAxis; }
};

}  // namespace engine
