/*
 * Registers a joint with the physics system while it is enabled; copies take the settings but no
 * built constraint.
 */
#include "engine/physics3d/joint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics3d/physics_3d_system.h"
#include "engine/physics3d/rigidbody.h"

namespace engine {

Joint::Joint() = default;

Joint::Joint(const Joint& other)
    : Component(other),
      ConnectedBody(other.ConnectedBody),
      Anchor(other.Anchor),
      Axis(other.Axis),
      EnableCollision(other.EnableCollision) {}

Joint::~Joint() {
  if (auto* system = Physics3DSystem::Find()) system->Unregister(*this);
}

// Clearing _failed first means an earlier failure does not carry over into this enable.
void Joint::OnEnable() {
  _failed = false;
  Physics3DSystem::Current().Register(*this);
}

void Joint::OnDisable() { Physics3DSystem::Current().Unregister(*this); }

}  // namespace engine
