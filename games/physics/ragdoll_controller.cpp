/*
 * Collects a character's animator, bodies and colliders once in Awake, and the other methods then
 * loop over those lists. Parts added to the character later are not picked up. The lists hold
 * handles, and an entry whose object is gone is skipped.
 */
#include "games/physics/ragdoll_controller.h"

#include "engine/animation/animator.h"
#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/ui/persistent_call.h"

void RagdollController::Register(engine::TypeRegistry& types) {
  // The lists are found on creation; a scene file gives nothing.
  types.Component<RagdollController>("RagdollController");
  engine::CallableMethods::Register("SetRagdoll", &RagdollController::SetRagdoll);
}

// The searches fill plain pointers, so each result is copied into a list of handles that can be
// tested before use.
void RagdollController::Awake() {
  animator = GetComponent<engine::Animator>();
  std::vector<engine::Rigidbody*> bodies;
  GetGameObject().GetComponentsInChildren(bodies);
  ragdollRigidbodies.assign(bodies.begin(), bodies.end());
  std::vector<engine::Collider*> colliders;
  GetGameObject().GetComponentsInChildren(colliders);
  ragdollColliders.assign(colliders.begin(), colliders.end());
}

void RagdollController::SetRagdoll(bool isEnabled) {
  // The animator is switched inside the loop on purpose: with no bodies there is nothing to hand over,
  // and the animation goes on.
  for (auto& body : ragdollRigidbodies) {
    // Kinematic and animated are the same side of the switch, so both calls take the negated flag.
    // The animator call repeats with the same value for each entry.
    if (auto* b = body.Get()) b->SetIsKinematic(!isEnabled);
    if (auto* a = animator.Get()) a->SetEnabled(!isEnabled);
  }
}

// Replaces the velocity the bodies had, regardless of their mass; AddForce is the one that adds to
// their motion.
void RagdollController::SetForce(engine::Vector3 vector) {
  for (auto& body : ragdollRigidbodies)
    if (auto* b = body.Get()) b->SetVelocity(vector);
}

void RagdollController::AddForce(engine::Vector3 vector, engine::ForceMode forcemode) {
  for (auto& body : ragdollRigidbodies)
    if (auto* b = body.Get()) b->AddForce(vector, forcemode);
}

void RagdollController::SetLayer(engine::LayerMask layer) {
  // The value is read as a plain layer number, not as a bit mask: 8 means layer 8, while the mask
  // for that layer, 256, is refused.
  if (layer.value < 0 || layer.value > 31) {
    engine::Log::Error("RagdollController '{}': SetLayer: {} is not a layer number from 0 to 31",
                       GetGameObject().Name(), layer.value);
    return;
  }
  for (auto& collider : ragdollColliders)
    if (auto* c = collider.Get()) c->GetGameObject().SetLayer(layer.value);
}
