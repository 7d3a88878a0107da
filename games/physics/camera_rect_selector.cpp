/*
 * Records the starting orthographic sizes once, then works out every fit from those records, so
 * repeated resizes do not compound. Start fills the size lists before the first Fit, and Update
 * calls Fit again only when the screen's width or height differs from the last pair seen.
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
  _designedMainSize = main->OrthographicSize();
  // A handle that resolves to nothing still adds a 0, which keeps each size at the same index as
  // its camera.
  for (auto& camera : _cameras) _designedCameraSizes.push_back(camera.Get() ? camera.Get()->OrthographicSize() : 0);
  for (auto& virtualCamera : _virtualCameras)
    _designedLensSizes.push_back(virtualCamera.Get() ? virtualCamera.Get()->Lens().OrthographicSize : 0);
  // Stays false without a main camera, so Update cannot reach Fit while the size lists are empty.
  _started = true;
  Fit();
}

void CameraRectSelector::Update() {
  if (_started && (engine::Screen::Width() != _fittedWidth || engine::Screen::Height() != _fittedHeight)) Fit();
}

void CameraRectSelector::Fit() {
  _fittedWidth = engine::Screen::Width();
  _fittedHeight = engine::Screen::Height();
  const float width = static_cast<float>(_fittedWidth);
  const float height = static_cast<float>(_fittedHeight);
  if (!(width > 0 && height > 0)) return;  // no screen yet: nothing to fit
  const float deviceSize = _designedMainSize;
  // A 1080 by 2400 screen has aspect 0.45, so the scale is 1 / (0.45 / 0.5625) = 1.25 and a main
  // size of 5 becomes 6.25.
  const float deviceScale = 1.0f / ((width / height) / kDesignAspect);
  const bool widens = deviceSize < deviceScale * deviceSize;
  // Every camera gets the main camera's size scaled, whatever size it had of its own.
  for (std::size_t i = 0; i < _cameras.size(); ++i)
    if (auto* c = _cameras[i].Get()) c->SetOrthographicSize(widens ? deviceScale * deviceSize : _designedCameraSizes[i]);
  for (std::size_t i = 0; i < _virtualCameras.size(); ++i)
    if (auto* v = _virtualCameras[i].Get())
      v->Lens().OrthographicSize = widens ? deviceSize * deviceScale : _designedLensSizes[i];
}
