#pragma once
// The base of joints: a constraint between the Rigidbody on this object and
// a connected body (or the world, when there is none). The anchor is a point
// in this object's space; the joint is set up in the pose both bodies have
// when it is first built, so that pose satisfies it. It is built at the first
// step at which both bodies exist and taken down when either goes.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math/vector3.h"

class btTypedConstraint;
class btRigidBody;
class btTransform;

namespace engine {

class Rigidbody;

class Joint : public Component {
 public:
  ~Joint() override;

  Handle<Rigidbody> ConnectedBody;  // null: the joint holds this body to the world
  Vector3 Anchor;                   // in this object's space
  Vector3 Axis{1, 0, 0};            // the main axis, in this object's space
  bool EnableCollision = false;     // whether the two bodies still collide with each other

  btTypedConstraint* Constraint() const { return _constraint.get(); }

 protected:
  Joint();
  Joint(const Joint& other);
  void OnEnable() override;
  void OnDisable() override;

  // The constraint between `a` and `b` (null: the world); `frameA` and
  // `frameB` are the joint's frame in each body's space, with the main axis
  // as x and a second axis perpendicular to it as y.
  virtual std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                            const btTransform& frameB) = 0;
  // The second axis, in this object's space; any perpendicular when it is parallel to Axis.
  virtual Vector3 SecondaryAxis() const { return {0, 1, 0}; }

 private:
  friend class Physics3DSystem;
  std::unique_ptr<btTypedConstraint> _constraint;
  Rigidbody* _bodyA = nullptr;  // while built
  Rigidbody* _bodyB = nullptr;
  bool _failed = false;
  bool _waitForConnected = false;  // its connected body went away; it stays down until one is set
};

}  // namespace engine
