/*
 * Fits the view once, at scene start: the main camera's orthographic size and the screen's aspect
 * give one enlarged size, which goes to both lists. Later changes of the screen size are not
 * followed.
 */
#include "games/physics/camera_rect_selector.h"

#include "engine/camera_rig/virtual_camera.h"
#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

void CameraRectSelector::Register(engine::TypeRegistry& types) {
  types.Component<CameraRectSelector>("CameraRectSelector")
      .Field("_virtualCameras", &CameraRectSelector::_virtualCameras)
      .Field("_cameras", &CameraRectSelector::_cameras);
}

void CameraRectSelector::Start() {
  engine::Camera* main = engine::Camera::Main();
  if (!main) {
    engine::Log::Error("CameraRectSelector '{}': there is no main camera to take the size from",
                       GetGameObject().Name());
    return;
  }
  const float width = static_cast<float>(engine::Screen::Width());
  const float height = static_cast<float>(engine::Screen::Height());
  if (!(width > 0 && height > 0)) return;  // no screen yet: nothing to fit
  // Kept in a local because the main camera may itself be in the list; resizing it there must not
  // feed into the sizes set after it.
  const float deviceSize = main->OrthographicSize();
  // Above 1 only on a screen narrower than the design: 1080 by 2400 gives 0.45 / 0.5625 = 0.8, so
  // the scale is 1.25 and a size of 5 becomes 6.25.
  const float deviceScale = 1.0f / ((width / height) / kDesignAspect);
  if (!(deviceSize < deviceScale * deviceSize)) return;
  // Every camera gets the main camera's size scaled, whatever size it had of its own.
  for (auto& camera : _cameras)
    if (auto* c = camera.Get()) c->SetOrthographicSize(deviceScale * deviceSize);
  for (auto& virtualCamera : _virtualCameras)
    if (auto* v = virtualCamera.Get()) v->Lens().OrthographicSize = deviceSize * deviceScale;
}
