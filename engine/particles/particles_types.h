#pragma once
// The particles module: burst effects of camera-facing quads
// (particle_effect.h). Registers the component ParticleEffect with its
// fields ("burst", "texture", and the renderer's) for scene and prefab
// files; calling it again does nothing.
namespace engine {

class TypeRegistry;

void RegisterParticlesTypes(TypeRegistry& types);

}  // namespace engine
