/*
 * Enters the camera in the rig's list on enabling and takes it out on disabling, so Live considers
 * only enabled cameras.
 */
#include "engine/camera_rig/virtual_camera.h"

#include "engine/camera_rig/camera_rig_system.h"

namespace engine {

void VirtualCamera::OnEnable() { CameraRigSystem::Get().Add(*this); }
void VirtualCamera::OnDisable() { CameraRigSystem::Get().Remove(*this); }

bool VirtualCamera::IsLive() const { return CameraRigSystem::Get().Live() == this; }

}  // namespace engine
