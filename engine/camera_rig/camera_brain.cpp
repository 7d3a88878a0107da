/*
 * Copies the live virtual camera's position, rotation and lens to the brain's own object at each
 * update, asking the rig system afresh instead of being told of changes.
 */
#include "engine/camera_rig/camera_brain.h"

#include "engine/camera_rig/camera_rig_system.h"
#include "engine/camera_rig/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace engine {

VirtualCamera* CameraBrain::ActiveVirtualCamera() const { return _active.Get(); }

void CameraBrain::LateUpdate() { ManualUpdate(); }

void CameraBrain::ManualUpdate() {
  VirtualCamera* live = CameraRigSystem::Current().Live();
  // Stored even when null, so ActiveVirtualCamera stops naming a camera once none is enabled,
  // while the node and lens keep their last values.
  if (_active.Get() != live) _active = live;
  if (!live) return;
  const Transform& from = live->GetTransform();
  Transform& to = GetTransform();
  to.SetPosition(from.Position());
  to.SetRotation(from.Rotation());
  if (Camera* camera = GetComponent<Camera>()) {
    const LensSettings& lens = live->Lens();
    camera->SetOrthographicSize(lens.OrthographicSize);
    camera->SetFieldOfView(lens.FieldOfView);
    camera->SetNearClipPlane(lens.NearClipPlane);
    camera->SetFarClipPlane(lens.FarClipPlane);
  }
}

}  // namespace engine
