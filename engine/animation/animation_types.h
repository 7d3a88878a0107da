#pragma once
// Registers the animator and its clip asset with the content system.
// Calling it again changes nothing.
namespace engine {

class TypeRegistry;

void RegisterAnimationTypes(TypeRegistry& types);

}  // namespace engine
