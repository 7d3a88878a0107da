#include "engine/rope/rope_types.h"

#include "engine/content/type_registry.h"
#include "engine/render/render_types.h"
#include "engine/rope/rope_actor.h"
#include "engine/rope/rope_particle_follower.h"
#include "engine/rope/rope_solver.h"
#include "engine/rope/rope_tube.h"

namespace engine {

void RegisterRopeTypes(TypeRegistry& types) {
  if (!types.FirstRegistration(&RegisterRopeTypes)) return;
  RegisterRenderTypes(types);  // the base Renderer of the tube
  types.Component<RopeSolver>("RopeSolver")
      .Field("gravity", &RopeSolver::Gravity)
      .Field("substeps", &RopeSolver::Substeps)
      .Range(1, 64)  // the scenes take 8; each one is a pass over every constraint
      .Field("damping", &RopeSolver::Damping)
      .Field("contactOffset", &RopeSolver::ContactOffset)
      .Range(0, 100)
      .Field("particleCollisions", &RopeSolver::ParticleCollisions)
      .Field("collisionMask", &RopeSolver::CollisionMask);
  types.Component<RopeActor>("RopeActor")
      .Field("solver", &RopeActor::SolverRef)
      .Field("particleCount", &RopeActor::ParticleCount)
      .Range(1, 1000)  // the snake takes 30
      // A particle's reach (twice the radius and the contact offset) over the
      // spacing counts the neighbours a contact skips: at most 3e5, an int.
      .Field("spacing", &RopeActor::Spacing)
      .Range(0.001, 100)
      .Field("radius", &RopeActor::Radius)
      .Range(0.001, 100)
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
      .Range(3, 64)  // the snake takes 10 around
      .Field("smoothing", &RopeTube::Smoothing)
      .Range(0, 16)  // the snake takes 2 rings between particles
      .Field("headScale", &RopeTube::HeadScale);
  types.Component<RopeParticleFollower>("RopeParticleFollower")
      .Field("rope", &RopeParticleFollower::Rope)
      .Field("particle", &RopeParticleFollower::Particle);
}

}  // namespace engine
