/*
 * Places a node on a rope particle by reading the solver's positions at the end of its steps.
 * Attach holds one subscription, renewed when the rope's solver changes, and its callback runs
 * Follow. Follow looks the rope up afresh on each call.
 */
#include "engine/rope/rope_particle_follower.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/rope/rope_actor.h"
#include "engine/rope/rope_solver.h"

namespace engine {

RopeParticleFollower::~RopeParticleFollower() { _stepEnd.Dispose(); }

RopeActor* RopeParticleFollower::Target() const {
  if (RopeActor* rope = Rope.Get()) return rope;
  return GetGameObject().GetComponentInParent<RopeActor>();
}

bool RopeParticleFollower::Follow() {
  const RopeActor* rope = Target();
  const RopeSolver* solver = rope ? rope->Solver() : nullptr;
  if (!solver) return false;
  if (Particle < 0 || Particle >= rope->ActiveParticleCount()) {
    if (!_reported)
      Log::Error("RopeParticleFollower on '{}': particle: {} is not a particle of the rope of {}",
                 GetGameObject().Name(), Particle, rope->ActiveParticleCount());
    _reported = true;
    return false;
  }
  // A rope's slots need not be consecutive, because Join fills free ones first: with a table of
  // {4, 7}, particle 1 reads position 7.
  const Vector4 p = solver->Positions()[rope->SolverIndices()[Particle]];
  GetTransform().SetPosition({p.x, p.y, p.z});
  return true;
}

void RopeParticleFollower::Attach() {
  const RopeActor* rope = Target();
  RopeSolver* solver = rope ? rope->Solver() : nullptr;
  if (solver == _solver) return;
  _stepEnd.Dispose();
  _solver = solver;
  // The callback captures this, so the subscription must not outlive the follower; OnDestroy and
  // the destructor both dispose of it.
  if (solver) _stepEnd = solver->OnStepEnd.Subscribe([this](RopeSolver* const&, const float&) { Follow(); });
}

void RopeParticleFollower::Start() {
  Attach();
  Follow();
}

// A rope that moved to another solver (or joined one late) is picked up
// here, before the steps of this fixed step end.
void RopeParticleFollower::FixedUpdate() { Attach(); }

void RopeParticleFollower::OnDestroy() {
  _stepEnd.Dispose();
  _solver = nullptr;
}

}  // namespace engine
