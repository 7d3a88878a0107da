#pragma once
// RagdollKick: the push a scene's button gives a ragdoll. Scene calls carry
// at most one plain argument, so the impulse lives here as a field and
// Kick() hands it to RagdollController::AddForce as an impulse; a button
// wires SetRagdoll(true) first and Kick() after it.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math/vector3.h"

namespace engine {
class TypeRegistry;
}

class RagdollController;

class RagdollKick : public engine::Component {
 public:
  void Kick();

  static void Register(engine::TypeRegistry& types);

 private:
  engine::Handle<RagdollController> _ragdoll;
  engine::Vector3 _impulse{0, 2, 4};  // newton seconds, given to every body of the ragdoll
};
