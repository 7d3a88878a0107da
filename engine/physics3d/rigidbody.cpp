/*
 * Holds a body's settings in the component and mirrors them to a Bullet body that exists only
 * while the component is enabled. Setting changes are stored first and pushed on if there is a
 * body, so they also hold while disabled. Velocities, forces and torques live in Bullet alone:
 * without a body, or on a kinematic one, they are dropped.
 */
#include "engine/physics3d/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <stdexcept>

#include "engine/physics3d/detail/bullet_math.h"
#include "engine/physics3d/physics_3d_system.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

namespace {

// A single child computes its own inertia, because Bullet's compound treats its whole bounding box
// as a solid box.
btVector3 CompoundInertia(btCompoundShape& compound, float mass) {
  btVector3 inertia(0, 0, 0);
  int n = compound.getNumChildShapes();
  // A body without colliders (only the empty stand-in) turns like a unit cube.
  if (n == 1 && compound.getChildShape(0)->getShapeType() == EMPTY_SHAPE_PROXYTYPE) {
    // A solid box has m / 12 * (1 + 1) about each axis when its sides are 1, so mass 3 gives 0.5.
    float unitCube = mass / 6.0f;
    return {unitCube, unitCube, unitCube};
  }
  if (n == 1) compound.getChildShape(0)->calculateLocalInertia(mass, inertia);
  else compound.calculateLocalInertia(mass, inertia);
  return inertia;
}

}  // namespace

Rigidbody::Rigidbody() = default;

// Copies settings only; the body, compound and world pointer keep their defaults, so the copy gets
// its own when it is enabled.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      _mass(other._mass),
      _drag(other._drag),
      _angularDrag(other._angularDrag),
      _isKinematic(other._isKinematic),
      _useGravity(other._useGravity) {}

// A body still present means OnDisable has not released it. Find is used because Current would add
// a system during teardown.
Rigidbody::~Rigidbody() {
  if (_body)
    if (auto* system = Physics3DSystem::Find()) system->Unregister(*this);
}

void Rigidbody::OnEnable() { Physics3DSystem::Current().Register(*this); }

void Rigidbody::OnDisable() { Physics3DSystem::Current().Unregister(*this); }

void Rigidbody::SetMass(float mass) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(mass > 0)) throw std::invalid_argument("a rigid body's mass must be positive, got " + std::to_string(mass));
  _mass = mass;
  ApplyMassProps();
}

void Rigidbody::SetDrag(float drag) {
  _drag = drag;
  // Bullet takes both dampings in one call, so the angular one is passed again unchanged.
  if (_body) _body->setDamping(_drag, _angularDrag);
}

void Rigidbody::SetAngularDrag(float drag) {
  _angularDrag = drag;
  if (_body) _body->setDamping(_drag, _angularDrag);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (_isKinematic == kinematic) return;
  _isKinematic = kinematic;
  if (_body) Physics3DSystem::Current().ApplyKind(*this);
}

void Rigidbody::SetUseGravity(bool use) {
  _useGravity = use;
  ApplyGravity();
}

// _mass survives a kinematic spell, so switching back restores it.
void Rigidbody::ApplyMassProps() {
  if (!_body) return;
  if (_isKinematic) {
    _body->setMassProps(0, btVector3(0, 0, 0));
    // Mass 0 reads as static to Bullet; a kinematic body is not.
    _body->setCollisionFlags(_body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  } else {
    _body->setMassProps(_mass, CompoundInertia(*_compound, _mass));
  }
  // setMassProps changes only the local inertia; this carries it into the world-space tensor that
  // torques use.
  _body->updateInertiaTensor();
}

void Rigidbody::ApplyGravity() {
  if (!_body) return;
  auto* system = Physics3DSystem::Find();
  if (_useGravity && system) {
    // With the flag set, Bullet's world leaves the body's gravity alone; otherwise adding the body
    // to a world would overwrite the zero set below.
    _body->setFlags(_body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    _body->setGravity(ToBt(system->Gravity()));
  } else {
    _body->setFlags(_body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    _body->setGravity(btVector3(0, 0, 0));
  }
}

Vector3 Rigidbody::Velocity() const { return _body ? FromBt(_body->getLinearVelocity()) : Vector3{}; }

void Rigidbody::SetVelocity(Vector3 velocity) {
  if (!_body || _isKinematic) return;
  _body->setLinearVelocity(ToBt(velocity));
  // A sleeping body is not moved by the step, so it must be woken for the new velocity to show.
  _body->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const { return _body ? FromBt(_body->getAngularVelocity()) : Vector3{}; }

void Rigidbody::SetAngularVelocity(Vector3 radiansPerSecond) {
  if (!_body || _isKinematic) return;
  _body->setAngularVelocity(ToBt(radiansPerSecond));
  _body->activate(true);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (!_body || _isKinematic) return;
  Physics3DSystem::Current().Sync();  // colliders added this frame give the body its mass
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      _body->applyCentralForce(f);  // Bullet applies it over the next step, then clears it
      break;
    // Bullet divides by mass, so multiplying first cancels it: 2 on a mass of 3 is passed as 6 and
    // accelerates by 2.
    case ForceMode::Acceleration: _body->applyCentralForce(f * _mass); break;
    case ForceMode::Impulse: _body->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: _body->setLinearVelocity(_body->getLinearVelocity() + f); break;
  }
  _body->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (!_body || _isKinematic) return;
  // Colliders still waiting to be built would change the inertia that the modes below rely on.
  Physics3DSystem::Current().Sync();
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: _body->applyTorque(t); break;
    // Inverting the inverse tensor gives the inertia itself, so the resulting angular acceleration
    // is t whatever the shape.
    case ForceMode::Acceleration: _body->applyTorque(_body->getInvInertiaTensorWorld().inverse() * t); break;
    case ForceMode::Impulse: _body->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: _body->setAngularVelocity(_body->getAngularVelocity() + t); break;
  }
  _body->activate(true);
}

void Rigidbody::WakeUp() {
  if (_body) _body->activate(true);
}

bool Rigidbody::IsSleeping() const { return _body && !_isKinematic && !_body->isActive(); }

}  // namespace engine
