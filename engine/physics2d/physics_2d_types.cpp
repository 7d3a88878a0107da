/*
 * Describes the 2D physics components to the type registry: the names of the body types, then the
 * body's fields, then the colliders. The fields common to the colliders are listed once on
 * Collider2D, which the circle, box and polygon name as their base.
 */
#include "engine/physics2d/physics_2d_types.h"

#include "engine/content/type_registry.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/physics2d/polygon_collider_2d.h"
#include "engine/physics2d/rigidbody_2d.h"

namespace engine {

void RegisterPhysics2DTypes(TypeRegistry& types) {
  // The function's own address is the key that tells a first call from a repeat.
  if (!types.FirstRegistration(&RegisterPhysics2DTypes)) return;
  types.Enum<RigidbodyType2D>("RigidbodyType2D", {{"Dynamic", RigidbodyType2D::Dynamic},
                                                  {"Kinematic", RigidbodyType2D::Kinematic},
                                                  {"Static", RigidbodyType2D::Static}});
  types.Component<Rigidbody2D>("Rigidbody2D")
      .Field("bodyType", &Rigidbody2D::BodyType)
      .Field("gravityScale", &Rigidbody2D::GravityScale)
      .Field("linearDrag", &Rigidbody2D::LinearDrag)
      .Field("angularDrag", &Rigidbody2D::AngularDrag)
      .Field("freezeRotation", &Rigidbody2D::FreezeRotation);
  types.Component<Collider2D>("Collider2D")
      .Field("offset", &Collider2D::Offset)
      .Field("isTrigger", &Collider2D::IsTrigger)
      .Field("density", &Collider2D::Density)
      .Field("friction", &Collider2D::Friction)
      .Field("bounciness", &Collider2D::Bounciness);
  // Each shape adds just its own geometry; offset, density and the rest come through Base, so a
  // new shared field belongs on Collider2D.
  types.Component<CircleCollider2D>("CircleCollider2D").Base<Collider2D>().Field("radius", &CircleCollider2D::Radius);
  types.Component<BoxCollider2D>("BoxCollider2D").Base<Collider2D>().Field("size", &BoxCollider2D::Size);
  types.Component<PolygonCollider2D>("PolygonCollider2D")
      .Base<Collider2D>()
      .Field("points", &PolygonCollider2D::Points);
}

}  // namespace engine
