#pragma once
// The camera brain (component), on the object of a real camera (the main
// one, as a rule): after the frame's Updates and LateUpdates of the objects
// before it, it puts its node at the live virtual camera's world position
// and rotation and gives the camera that virtual camera's lens. With no
// virtual camera enabled it leaves the camera as it is. Without a camera on
// its object it moves only its node.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {

class TypeRegistry;
class VirtualCamera;

class CameraBrain : public Component {
 public:
  CameraBrain() = default;
  CameraBrain(const CameraBrain&) = default;

  // The virtual camera followed at the last update; null before any or when none was enabled.
  VirtualCamera* ActiveVirtualCamera() const;

  // Takes on the live virtual camera now; LateUpdate calls it every frame.
  void ManualUpdate();

  // Makes the type known to scene files (camera_rig_types.cpp).
  static void Register(TypeRegistry& types);

 protected:
  void LateUpdate() override;

 private:
  Handle<VirtualCamera> _active;
};

}  // namespace engine
