#include "engine/content/register_engine_types.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/transform.h"
#include "engine/physics2d/physics_2d_types.h"
#include "engine/render/render_types.h"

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

void RegisterEngineTypes(TypeRegistry& types) {
  RegisterTransform(types);  // first: other node kinds derive from it
  RegisterRenderTypes(types);
  AudioClip::Register(types);
  RegisterPhysics2DTypes(types);
}

}  // namespace engine
