/*
 * Describes the rig's two components and the lens to the type registry, under the names that scene
 * files use for them.
 */
#include "engine/camera_rig/camera_rig_types.h"

#include "engine/camera_rig/camera_brain.h"
#include "engine/camera_rig/virtual_camera.h"
#include "engine/content/type_registry.h"

namespace engine {

void VirtualCamera::Register(TypeRegistry& types) {
  types.Struct<LensSettings>("LensSettings")
      .Field("OrthographicSize", &LensSettings::OrthographicSize)
      .Field("FieldOfView", &LensSettings::FieldOfView)
      .Field("NearClipPlane", &LensSettings::NearClipPlane)
      .Field("FarClipPlane", &LensSettings::FarClipPlane);
  types.Component<VirtualCamera>("VirtualCamera")
      .Field("priority", &VirtualCamera::_priority)
      .Field("lens", &VirtualCamera::_lens);
}

// No fields are given: _active is worked out anew at each update.
void CameraBrain::Register(TypeRegistry& types) { types.Component<CameraBrain>("CameraBrain"); }

void RegisterCameraRigTypes(TypeRegistry& types) {
  // The function's own address is the key; when the registry has seen it before, nothing is
  // registered again.
  if (!types.FirstRegistration(&RegisterCameraRigTypes)) return;
  VirtualCamera::Register(types);
  CameraBrain::Register(types);
}

}  // namespace engine
