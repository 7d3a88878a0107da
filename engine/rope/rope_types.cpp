/*
 * Describes the four rope components to a type registry, pairing a text key with a member pointer
 * for each field it exposes. The solver's entry doubles as the mark that the whole set is in
 * place, and the renderer types go in ahead of the tube, which names Renderer as its base.
 */
#include "engine/rope/rope_types.h"

#include "engine/content/type_registry.h"
#include "engine/render/render_types.h"
#include "engine/rope/rope_actor.h"
#include "engine/rope/rope_particle_follower.h"
#include "engine/rope/rope_solver.h"
#include "engine/rope/rope_tube.h"

namespace engine {

void RegisterRopeTypes(TypeRegistry& types) {
  // The solver is the first rope type added below, so finding it means an earlier call already
  // came through here.
  if (types.Find<RopeSolver>()) return;
  RegisterRenderTypes(types);  // the base Renderer of the tube
  // The keys are separate from the C++ names: a member can be renamed while its string stays.
  types.Component<RopeSolver>("RopeSolver")
      .Field("gravity", &RopeSolver::Gravity)
      .Field("substeps", &RopeSolver::Substeps)
      .Field("damping", &RopeSolver::Damping)
      .Field("contactOffset", &RopeSolver::ContactOffset)
      .Field("particleCollisions", &RopeSolver::ParticleCollisions)
      .Field("collisionMask", &RopeSolver::CollisionMask);
  types.Component<RopeActor>("RopeActor")
      .Field("solver", &RopeActor::SolverRef)
      .Field("particleCount", &RopeActor::ParticleCount)
      .Field("spacing", &RopeActor::Spacing)
      .Field("radius", &RopeActor::Radius)
      .Field("particleMass", &RopeActor::ParticleMass)
      .Field("stretchCompliance", &RopeActor::StretchCompliance)
      .Field("bending", &RopeActor::Bending)
      .Field("bendCompliance", &RopeActor::BendCompliance)
      .Field("friction", &RopeActor::Friction)
      .Field("direction", &RopeActor::Direction)
      .Field("pinnedParticles", &RopeActor::PinnedParticles);
  types.Component<RopeTube>("RopeTube")
      .Base<Renderer>()
      .Field("sides", &RopeTube::Sides)
      .Field("smoothing", &RopeTube::Smoothing)
      .Field("headScale", &RopeTube::HeadScale);
  types.Component<RopeParticleFollower>("RopeParticleFollower")
      .Field("rope", &RopeParticleFollower::Rope)
      .Field("particle", &RopeParticleFollower::Particle);
}

}  // namespace engine
