#pragma once
// One named value a shader reads: a float, a 4-vector (colours too) or a
// texture. Shaders give defaults; materials override them by name.
#include <memory>
#include <string>

#include "engine/core/math/vector4.h"
#include "engine/render/texture.h"

namespace engine {

enum class PropertyKind { Float, Vector, Texture };

struct MaterialProperty {
  std::string name;
  PropertyKind kind = PropertyKind::Float;
  Vector4 value;                     // a float sits in value.x
  std::shared_ptr<Texture> texture;  // for PropertyKind::Texture
};

}  // namespace engine
