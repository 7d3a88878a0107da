/*
 * Takes a rope in and out of its solver as it is enabled, disabled or destroyed; Join fills the
 * slot table and back pointer that Leave resets.
 */
#include "engine/rope/rope_actor.h"

#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/rope/rope_solver.h"

namespace engine {

// The copy starts with no solver and an empty slot table, since those slots belong to the
// original.
RopeActor::RopeActor(const RopeActor& other)
    : Component(other),
      SolverRef(other.SolverRef),
      ParticleCount(other.ParticleCount),
      Spacing(other.Spacing),
      Radius(other.Radius),
      ParticleMass(other.ParticleMass),
      StretchCompliance(other.StretchCompliance),
      Bending(other.Bending),
      BendCompliance(other.BendCompliance),
      Friction(other.Friction),
      Direction(other.Direction),
      PinnedParticles(other.PinnedParticles) {}

RopeActor::~RopeActor() {
  if (_solver) _solver->Part(*this);
}

void RopeActor::OnEnable() {
  RopeSolver* solver = SolverRef.Get();
  if (!solver) solver = GetGameObject().GetComponentInParent<RopeSolver>();
  if (!solver) throw std::logic_error("RopeActor on '" + GetGameObject().Name() + "': no RopeSolver on it or above it");
  // Must come before Join, which clears the slot table that Part reads to free the old slots.
  if (_solver) _solver->Part(*this);
  solver->Join(*this);
}

void RopeActor::OnDisable() {
  if (_solver) _solver->Part(*this);
  Leave();
}

void RopeActor::Leave() {
  _solver = nullptr;
  _solverIndices.clear();
}

}  // namespace engine
