/*
 * Works out a canvas's scale factor and writes it to the canvas. Apply sets the reference pixels
 * per unit first, then either takes the fixed world-space factor or measures the view and asks
 * ScaleFor. ScaleFor depends only on the settings and the size passed in, and nothing is cached,
 * so a changed setting takes effect at the next Apply.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/content/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"

namespace engine {

float CanvasScaler::ScaleFor(Vector2 pixels) const {
  if (_uiScaleMode == ScaleMode::ConstantPixelSize) return _scaleFactor;
  // Written as a negated test so that NaN sizes also fall back to 1; past this line the divisions
  // and logarithms get positive values.
  if (!(_referenceResolution.x > 0 && _referenceResolution.y > 0 && pixels.x > 0 && pixels.y > 0)) return 1;
  if (_screenMatchMode == ScreenMatchMode::Expand)
    return std::min(pixels.x / _referenceResolution.x, pixels.y / _referenceResolution.y);
  const float match = std::clamp(_matchWidthOrHeight, 0.0f, 1.0f);
  const float logWidth = std::log2(pixels.x / _referenceResolution.x);
  const float logHeight = std::log2(pixels.y / _referenceResolution.y);
  // For 2160x960 against 1080x1920 the logarithms are 1 and -1; a match of 0.5 gives 0, so a
  // factor of 1, while a match of 0 gives 2.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void CanvasScaler::Apply(Canvas& canvas) const {
  canvas.SetReferencePixelsPerUnit(_referencePixelsPerUnit);
  if (canvas.GetRenderMode() == RenderMode::WorldSpace) {
    canvas.SetScaleFactor(_dynamicPixelsPerUnit);
    return;
  }
  Vector2 pixels;
  // A canvas with a camera is measured by that camera's pixel rectangle, not by the whole screen.
  if (const Camera* camera = canvas.EventCamera()) {
    PixelRect r = camera->PixelRectangle();
    pixels = {static_cast<float>(r.width), static_cast<float>(r.height)};
  } else {
    Vector2Int screen = RenderSystem::Current().ScreenSize();
    pixels = {static_cast<float>(screen.x), static_cast<float>(screen.y)};
  }
  canvas.SetScaleFactor(ScaleFor(pixels));
}

void CanvasScaler::Register(TypeRegistry& types) {
  types.Enum<ScaleMode>("CanvasScaler.ScaleMode", {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                                                   {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}});
  types.Enum<ScreenMatchMode>(
      "CanvasScaler.ScreenMatchMode",
      {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight}, {"Expand", ScreenMatchMode::Expand}});
  types.Component<CanvasScaler>("CanvasScaler")
      .Field("uiScaleMode", &CanvasScaler::_uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::_scaleFactor)
      .Field("referenceResolution", &CanvasScaler::_referenceResolution)
      .Field("screenMatchMode", &CanvasScaler::_screenMatchMode)
      .Field("matchWidthOrHeight", &CanvasScaler::_matchWidthOrHeight)
      .Field("referencePixelsPerUnit", &CanvasScaler::_referencePixelsPerUnit)
      .Field("dynamicPixelsPerUnit", &CanvasScaler::_dynamicPixelsPerUnit);
}

}  // namespace engine
