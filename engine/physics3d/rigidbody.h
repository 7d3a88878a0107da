#pragma once
// A 3D rigid body on Bullet. Its shape is the compound of the colliders on
// its object and below (down to the next Rigidbody), placed where they sit
// relative to the body's origin, which is also its centre of mass.
//
// Transforms and bodies: moving a dynamic body's transform from game code
// teleports the body; a kinematic body follows its transform every step
// (Bullet gives it the velocity of that move, so it pushes dynamic bodies);
// after each step a dynamic body writes its pose into its transform, parents
// before children.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/physics3d/force_mode.h"

class btRigidBody;
class btCompoundShape;
class btDiscreteDynamicsWorld;

namespace engine {

class Rigidbody : public Component {
 public:
  Rigidbody();
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  float Mass() const { return _mass; }
  // Throws std::invalid_argument unless the mass is positive.
  void SetMass(float mass);
  float Drag() const { return _drag; }
  void SetDrag(float drag);
  float AngularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);
  bool IsKinematic() const { return _isKinematic; }
  // A kinematic body is moved only by its transform; switching back keeps the body where it is, at rest.
  void SetIsKinematic(bool kinematic);
  bool UseGravity() const { return _useGravity; }
  void SetUseGravity(bool use);

  // World-space linear velocity; angular velocity in radians per second.
  Vector3 Velocity() const;
  void SetVelocity(Vector3 velocity);
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(Vector3 radiansPerSecond);
  // See force_mode.h. Kinematic bodies take no forces.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  // Wakes a body that Bullet put to sleep.
  void WakeUp();
  bool IsSleeping() const;

  // The Bullet body, or null while the component is disabled.
  btRigidBody* Body() const { return _body.get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics3DSystem;
  void ApplyMassProps();
  void ApplyGravity();

  float _mass = 1;
  float _drag = 0;
  float _angularDrag = 0.05f;
  bool _isKinematic = false;
  bool _useGravity = true;

  std::unique_ptr<btCompoundShape> _compound;
  std::unique_ptr<btRigidBody> _body;
  btDiscreteDynamicsWorld* _world = nullptr;
  int _depth = 0;  // in the hierarchy, for parent-first write-back
  int _builtLayer = -1;
  bool _massDirty = true;  // the compound changed: mass properties and the first collider
};

}  // namespace engine
