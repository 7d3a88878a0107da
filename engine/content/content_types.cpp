#include "engine/content/content_types.h"

#include "engine/core/transform.h"

namespace engine {

// The plain node: local values, as the object's parent sees them.
void RegisterContentTypes(TypeRegistry& types) {
  if (types.Find("Transform")) return;
  types.Node<Transform>("Transform")
      .Setter("position", &Transform::SetLocalPosition)
      .Setter("rotation", &Transform::SetLocalEulerAngles)
      .Setter("quaternion", &Transform::SetLocalRotation)
      .Setter("scale", &Transform::SetLocalScale);
}

}  // namespace engine
