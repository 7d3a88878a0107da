/*
 * Bundles the prototype's name, its scene list and a pointer to its type registration, which is
 * handed over here without being called.
 */
#include "games/physics/physics_prototype.h"

#include "games/physics/physics_prototypes_types.h"

namespace physics {

engine::PrototypeDeclaration Declaration() {
  return {"physics",
          {{"Snake", "hub.Snake"},
           {"Ball", "hub.Ball"},
           {"Ragdoll", "hub.Ragdoll"},
           {"Ship", "hub.Ship"},
           {"CameraFit", "hub.CameraFit"}},
          &RegisterPhysicsPrototypeTypes};
}

}  // namespace physics
