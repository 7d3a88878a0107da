/*
 * Keeps the enabled virtual cameras as plain pointers and picks the live one by a scan at each
 * query, so a changed priority counts from the next call.
 */
#include "engine/camera_rig/camera_rig_system.h"

#include <algorithm>
#include <memory>

#include "engine/camera_rig/virtual_camera.h"
#include "engine/core/context.h"

namespace engine {

CameraRigSystem& CameraRigSystem::Current() { return Context::Current().Get<CameraRigSystem>(); }

void CameraRigSystem::Add(VirtualCamera& camera) {
  std::erase(_cameras, &camera);
  _cameras.push_back(&camera);
}

void CameraRigSystem::Remove(VirtualCamera& camera) { std::erase(_cameras, &camera); }

VirtualCamera* CameraRigSystem::Live() const {
  // With priorities 10, 20, 20 in list order, the third camera wins.
  VirtualCamera* live = nullptr;
  // Later entries were enabled later: >= lets them win ties.
  for (VirtualCamera* c : _cameras)
    if (!live || c->Priority() >= live->Priority()) live = c;
  return live;
}

}  // namespace engine
