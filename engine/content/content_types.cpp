#include "engine/content/content_types.h"

#include "engine/content/type_registry.h"
#include "engine/core/transform.h"

namespace engine {

// The plain node: local values, as the object's parent sees them.
void RegisterContentTypes(TypeRegistry& types) {
  if (!types.FirstRegistration(&RegisterContentTypes)) return;
  types.Node<Transform>("Transform")
      .Setter("position", &Transform::SetLocalPosition, &Transform::LocalPosition)
      .Setter("rotation", &Transform::SetLocalEulerAngles, &Transform::LocalEulerAngles)
      .Setter("quaternion", &Transform::SetLocalRotation, &Transform::LocalRotation)
      .Setter("scale", &Transform::SetLocalScale, &Transform::LocalScale);
}

}  // namespace engine
