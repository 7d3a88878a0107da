#pragma once
// The framework's components that scene files may name.
namespace engine {
class TypeRegistry;
}  // namespace engine

namespace GameSystem {

void RegisterFrameworkTypes(engine::TypeRegistry& types);

}  // namespace GameSystem
