#pragma once
// Registers the 2D physics components with the content system, so scene
// files and prefabs can give objects bodies and colliders. Calling it again
// changes nothing.
namespace engine {

class TypeRegistry;

void RegisterPhysics2DTypes(TypeRegistry& types);

}  // namespace engine
