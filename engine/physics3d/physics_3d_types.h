#pragma once
// Registers the 3D physics components with the content system, so scene
// files and prefabs can give objects bodies, colliders and joints. Calling it
// again changes nothing.
namespace engine {

class TypeRegistry;

void RegisterPhysics3DTypes(TypeRegistry& types);

}  // namespace engine
