/*
 * Ties the names used in content to the members of the 3D physics components. Rigidbody goes
 * through setter and getter pairs, so a value passes the same checks as one set from game code and
 * reaches a live Bullet body. Colliders and joints are bound as plain fields instead. Collider and
 * Joint are entered before the concrete types that name them as their base.
 */
#include "engine/physics3d/physics_3d_types.h"

#include "engine/content/type_registry.h"
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/capsule_collider.h"
#include "engine/physics3d/character_joint.h"
#include "engine/physics3d/hinge_joint.h"
#include "engine/physics3d/mesh_collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/sphere_collider.h"

namespace engine {

void RegisterPhysics3DTypes(TypeRegistry& types) {
  // The function's own address serves as the key, so a repeated call returns here before it enters
  // anything.
  if (!types.FirstRegistration(&RegisterPhysics3DTypes)) return;
  // SetMass throws std::invalid_argument for a mass of zero or less, so content that gives one
  // fails there.
  types.Component<Rigidbody>("Rigidbody")
      .Setter("mass", &Rigidbody::SetMass, &Rigidbody::Mass)
      .Setter("drag", &Rigidbody::SetDrag, &Rigidbody::Drag)
      .Setter("angularDrag", &Rigidbody::SetAngularDrag, &Rigidbody::AngularDrag)
      .Setter("isKinematic", &Rigidbody::SetIsKinematic, &Rigidbody::IsKinematic)
      .Setter("useGravity", &Rigidbody::SetUseGravity, &Rigidbody::UseGravity);
  // These are written straight into the collider with no setter run, so a changed value reaches
  // Bullet through the system's sync.
  types.Component<Collider>("Collider")
      .Field("center", &Collider::Center)
      .Field("isTrigger", &Collider::IsTrigger)
      .Field("friction", &Collider::Friction)
      .Field("bounciness", &Collider::Bounciness);
  // The shape types list only their own dimensions; the shared fields stay with the Collider entry
  // named as base.
  types.Component<BoxCollider>("BoxCollider").Base<Collider>().Field("size", &BoxCollider::Size);
  types.Component<SphereCollider>("SphereCollider").Base<Collider>().Field("radius", &SphereCollider::Radius);
  // direction: 0 x, 1 y, 2 z.
  types.Component<CapsuleCollider>("CapsuleCollider")
      .Base<Collider>()
      .Field("radius", &CapsuleCollider::Radius)
      .Field("height", &CapsuleCollider::Height)
      .Field("direction", &CapsuleCollider::Direction);
  types.Component<MeshCollider>("MeshCollider")
      .Base<Collider>()
      .Field("vertices", &MeshCollider::Vertices)
      .Field("triangles", &MeshCollider::Triangles);
  types.Component<Joint>("Joint")
      .Field("connectedBody", &Joint::ConnectedBody)
      .Field("anchor", &Joint::Anchor)
      .Field("axis", &Joint::Axis)
      .Field("enableCollision", &Joint::EnableCollision);
  types.Component<HingeJoint>("HingeJoint")
      .Base<Joint>()
      .Field("useLimits", &HingeJoint::UseLimits)
      .Field("minAngle", &HingeJoint::MinAngle)
      .Field("maxAngle", &HingeJoint::MaxAngle);
  types.Component<CharacterJoint>("CharacterJoint")
      .Base<Joint>()
      .Field("swingAxis", &CharacterJoint::SwingAxis)
      .Field("twistLimit", &CharacterJoint::TwistLimit)
      .Field("swing1Limit", &CharacterJoint::Swing1Limit)
      .Field("swing2Limit", &CharacterJoint::Swing2Limit);
}

}  // namespace engine
