#pragma once
// RagdollController: switches an animated character between its animation
// and physics. On creation it finds the animator on its object and every
// rigid body and collider on the object and its active descendants. With
// the ragdoll off the bodies are kinematic and follow the animated limbs;
// with it on they are dynamic and the animator stops writing, so the
// character falls under gravity and whatever pushes it.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/layer_mask.h"
#include "engine/core/math/vector3.h"
#include "engine/physics3d/force_mode.h"

namespace engine {
class Animator;
class Collider;
class Rigidbody;
class TypeRegistry;
}  // namespace engine

class RagdollController : public engine::Component {
 public:
  engine::Handle<engine::Animator> animator;
  std::vector<engine::Handle<engine::Rigidbody>> ragdollRigidbodies;
  std::vector<engine::Handle<engine::Collider>> ragdollColliders;

  // true hands the body to physics and stops the animation; false hands it
  // back. A character without rigid bodies stays as it is, animator included.
  void SetRagdoll(bool isEnabled);
  // Sets every body's velocity.
  void SetForce(engine::Vector3 vector);
  // Adds `vector` to every body in the given mode (kinematic bodies take none).
  void AddForce(engine::Vector3 vector, engine::ForceMode forcemode);
  // Puts the object of every collider on `layer`, a layer number from 0 to
  // 31; any other value is logged as an error and changes nothing.
  void SetLayer(engine::LayerMask layer);

  static void Register(engine::TypeRegistry& types);

 protected:
  void Awake() override;
};
