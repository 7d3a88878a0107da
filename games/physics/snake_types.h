#pragma once
// Registers the rope snake's component types with the content system, so
// scene files can hold them. Calling it again changes nothing.
namespace engine {
class TypeRegistry;
}

void RegisterSnakeTypes(engine::TypeRegistry& types);
