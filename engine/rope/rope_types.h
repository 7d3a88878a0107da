#pragma once
// Registers the rope components with the content system, so scene files
// and prefabs can hold solvers and ropes. Calling it again changes nothing.
namespace engine {

class TypeRegistry;

void RegisterRopeTypes(TypeRegistry& types);

}  // namespace engine
