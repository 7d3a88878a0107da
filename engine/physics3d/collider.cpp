/*
 * Keeps a collider registered with the physics system while it is enabled, and finds the body and
 * collision object it belongs to.
 */
#include "engine/physics3d/collider.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/physics3d/physics_3d_system.h"
#include "engine/physics3d/rigidbody.h"

namespace engine {

Collider::Collider() = default;

// Only settings are copied; the copy starts unregistered and dirty, with no shape.
Collider::Collider(const Collider& other)
    : Component(other),
      Center(other.Center),
      IsTrigger(other.IsTrigger),
      Friction(other.Friction),
      Bounciness(other.Bounciness) {}

Collider::~Collider() {
  // Find can return null, so destruction also works when there is no system left.
  if (_registered)
    if (auto* system = Physics3DSystem::Find()) system->Unregister(*this);
}

void Collider::OnEnable() { Physics3DSystem::Current().Register(*this); }

void Collider::OnDisable() { Physics3DSystem::Current().Unregister(*this); }

Rigidbody* Collider::OwnerRigidbody() const {
  // A trigger has no _attached body, so its owner is searched for up the hierarchy.
  if (_attached) return _attached;
  return GetGameObject().GetComponentInParent<Rigidbody>();
}

btCollisionObject* Collider::CollisionObject() const {
  if (_object) return _object.get();
  return _attached ? _attached->Body() : nullptr;
}

}  // namespace engine
