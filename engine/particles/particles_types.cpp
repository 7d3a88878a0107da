/*
 * Describes the particle component and its burst settings to the type registry, base types first,
 * so that scene files can name them.
 */
#include "engine/particles/particles_types.h"

#include "engine/content/type_registry.h"
#include "engine/particles/particle_effect.h"
#include "engine/render/render_types.h"

namespace engine {

// Being a member lets this take the addresses of _burst and _texture whatever their access.
void ParticleEffect::Register(TypeRegistry& types) {
  using S = ParticleEffect::Burst;
  // Scene and prefab files refer to the quoted names, so changing one breaks files that use it; a
  // member can be renamed freely.
  types.Struct<S>("ParticleBurst")
      .Field("Count", &S::Count)
      .Range(0, 10000)  // the scenes burst 36
      .Field("MinLifetime", &S::MinLifetime)
      .Field("MaxLifetime", &S::MaxLifetime)
      .Field("MinSpeed", &S::MinSpeed)
      .Field("MaxSpeed", &S::MaxSpeed)
      .Field("GravityModifier", &S::GravityModifier)
      .Field("StartColor", &S::StartColor)
      .Field("EndColor", &S::EndColor)
      .Field("StartSize", &S::StartSize)
      .Field("EndSize", &S::EndSize)
      .Field("PlayOnAwake", &S::PlayOnAwake);
  types.Component<ParticleEffect>("ParticleEffect")
      .Base<Renderer>()
      .Field("burst", &ParticleEffect::_burst)
      .Field("texture", &ParticleEffect::_texture);
}

void RegisterParticlesTypes(TypeRegistry& types) {
  // The function's own address is the key that marks this module as registered.
  if (!types.FirstRegistration(&RegisterParticlesTypes)) return;
  RegisterRenderTypes(types);  // the base Renderer and the texture asset kind
  ParticleEffect::Register(types);
}

}  // namespace engine
