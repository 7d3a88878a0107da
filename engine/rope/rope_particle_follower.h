#pragma once
// RopeParticleFollower: keeps its node on one particle of a rope, so that
// whatever sits on the node moves with that particle: a trigger collider on
// a snake's head, a camera target, an effect. The node is placed at the end
// of every solver step (before the 3D physics step of the same fixed step,
// which carries triggers to their nodes) and once when the follower starts.
// Only the position follows; rotation and scale are the node's own.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/reactive/subscription.h"

namespace engine {

class RopeActor;
class RopeSolver;

class RopeParticleFollower : public Component {
 public:
  RopeParticleFollower() = default;
  // A copy follows the same rope once it starts; its subscription is its own.
  RopeParticleFollower(const RopeParticleFollower& other)
      : Component(other), Rope(other.Rope), Particle(other.Particle) {}
  ~RopeParticleFollower() override;

  Handle<RopeActor> Rope;  // null: the rope on this object or above it
  int Particle = 0;        // rope index; 0 is the head

  // Moves the node onto the particle now; false when there is nothing to follow.
  bool Follow();

 protected:
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  RopeActor* Target() const;
  // Listens to the steps of the solver the rope is in now.
  void Attach();

  RopeSolver* _solver = nullptr;
  Subscription _stepEnd;
  bool _reported = false;  // a particle past the rope's end is told once
};

}  // namespace engine
