#pragma once
// CameraRectSelector: keeps a 9:16 picture whole on narrower screens. When
// the scene starts it compares the screen's aspect with 9:16; on a narrower
// screen it gives every listed camera, and every listed virtual camera's
// lens, the main camera's orthographic size grown by the ratio of the two
// aspects, so the full width of the 9:16 area stays in view. On 9:16 or
// wider screens it changes nothing: the 9:16 area already fits. When the
// screen changes size later (a window resized, a phone turned), the same
// rule runs again from the sizes the cameras had at the start.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Camera;
class TypeRegistry;
class VirtualCamera;
}  // namespace engine

class CameraRectSelector : public engine::Component {
 public:
  // Width over height of the picture the scenes are laid out for.
  static constexpr float kDesignAspect = 0.5625f;

  static void Register(engine::TypeRegistry& types);

 protected:
  void Start() override;
  void Update() override;

 private:
  void Fit();

  std::vector<engine::Handle<engine::VirtualCamera>> _virtualCameras;
  std::vector<engine::Handle<engine::Camera>> _cameras;
  // The sizes found at the start, in list order, and the screen last fitted to.
  float _designedMainSize = 0;
  std::vector<float> _designedCameraSizes;
  std::vector<float> _designedLensSizes;
  int _fittedWidth = 0, _fittedHeight = 0;
  bool _started = false;
};
