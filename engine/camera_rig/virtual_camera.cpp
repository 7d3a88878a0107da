/*
 * Enters a virtual camera in the current app's rig on enable and takes it out on disable.
 */
#include "engine/camera_rig/virtual_camera.h"

#include "engine/camera_rig/camera_rig_system.h"

namespace engine {

void VirtualCamera::OnEnable() { CameraRigSystem::Current().Add(*this); }
void VirtualCamera::OnDisable() { CameraRigSystem::Current().Remove(*this); }

bool VirtualCamera::IsLive() const { return CameraRigSystem::Current().Live() == this; }

}  // namespace engine
