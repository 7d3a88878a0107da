/*
 * Forwards a stored impulse to a ragdoll when a scene call named Kick arrives.
 */
#include "games/physics/ragdoll_kick.h"

#include "engine/content/type_registry.h"
#include "engine/ui/persistent_call.h"
#include "games/physics/ragdoll_controller.h"

void RagdollKick::Register(engine::TypeRegistry& types) {
  types.Component<RagdollKick>("RagdollKick")
      .Field("_ragdoll", &RagdollKick::_ragdoll)
      .Field("_impulse", &RagdollKick::_impulse);
  engine::CallableMethods::Register("Kick", &RagdollKick::Kick);
}

// Does nothing when no ragdoll is set. The bodies should already be dynamic, since kinematic ones
// take no impulse.
void RagdollKick::Kick() {
  if (auto* ragdoll = _ragdoll.Get()) ragdoll->AddForce(_impulse, engine::ForceMode::Impulse);
}
