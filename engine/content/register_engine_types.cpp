#include "engine/content/register_engine_types.h"

#include "engine/core/transform.h"

namespace engine {

namespace {

// The plain node: local values, as the object's parent sees them.
void RegisterTransform(TypeRegistry& types) {
  types.Node<Transform>("Transform")
      .Setter("position", &Transform::SetLocalPosition)
      .Setter("rotation", &Transform::SetLocalEulerAngles)
      .Setter("quaternion", &Transform::SetLocalRotation)
      .Setter("scale", &Transform::SetLocalScale);
}

}  // namespace

void RegisterEngineTypes(TypeRegistry& types) { RegisterTransform(types); }

}  // namespace engine
