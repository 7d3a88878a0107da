#pragma once
// The camera rig's registry (an engine subsystem): the enabled virtual
// cameras in the order they were enabled, and which of them is live.
#include <vector>

#include "engine/core/subsystem.h"

namespace engine {

class VirtualCamera;

class CameraRigSystem : public Subsystem {
 public:
  static constexpr FrameOrder kFrameOrder = FrameOrder::CameraRig;

  // The current app's rig, added to it on first use.
  static CameraRigSystem& Current();

  // Virtual cameras register while enabled; enabling again moves one to the end.
  void Add(VirtualCamera& camera);
  void Remove(VirtualCamera& camera);
  const std::vector<VirtualCamera*>& Cameras() const { return _cameras; }

  // The highest priority wins; among equals the one enabled last. Null when none is enabled.
  VirtualCamera* Live() const;

 private:
  std::vector<VirtualCamera*> _cameras;
};

}  // namespace engine
