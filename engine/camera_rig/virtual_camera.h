#pragma once
// A virtual camera (component): a place to film from (its node's position
// and rotation), a lens and a priority. It draws nothing; the camera brain
// on the main camera takes on the live virtual camera each frame. The live
// one is the enabled virtual camera of highest priority; among equals, the
// one enabled last, so turning a shot on cuts to it.
#include "engine/camera_rig/lens_settings.h"
#include "engine/core/component.h"

namespace engine {

class TypeRegistry;

class VirtualCamera : public Component {
 public:
  VirtualCamera() = default;
  VirtualCamera(const VirtualCamera&) = default;

  int Priority() const { return _priority; }
  void SetPriority(int priority) { _priority = priority; }
  // The lens, changed in place: `camera.Lens().OrthographicSize = 6`.
  LensSettings& Lens() { return _lens; }
  const LensSettings& Lens() const { return _lens; }
  void SetLens(const LensSettings& lens) { _lens = lens; }

  // Whether this is the one the brains follow now.
  bool IsLive() const;

  // Makes the type and its fields known to scene files (camera_rig_types.cpp).
  static void Register(TypeRegistry& types);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int _priority = 10;
  LensSettings _lens;
};

}  // namespace engine
