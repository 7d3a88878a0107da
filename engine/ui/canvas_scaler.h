#pragma once
// Sets the scale factor of the canvas on its object. ConstantPixelSize
// uses a fixed factor; ScaleWithScreenSize scales a layout made for a
// reference resolution (1080x1920, portrait) to the screen, matching the
// width (0), the height (1) or a blend of the two in between (taken on a
// logarithmic scale, so halving one side and doubling the other cancel out),
// or, in the Expand match mode, the smaller of the two factors, so the whole
// reference frame stays on any screen, centred, and anchors at the canvas's
// edges reach the screen's real edges beyond it.
// World-space canvases take the dynamic pixels per unit as their factor,
// the resolution their texts are rasterised at.
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector2_int.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

class Canvas;
class TypeRegistry;

class CanvasScaler : public UIBehaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  // How ScaleWithScreenSize matches the screen: by matchWidthOrHeight, or
  // keeping the reference frame whole (Expand: the smaller factor).
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1 };

  CanvasScaler() = default;
  CanvasScaler(const CanvasScaler&) = default;

  ScaleMode UiScaleMode() const { return _uiScaleMode; }
  void SetUiScaleMode(ScaleMode mode) { _uiScaleMode = mode; }
  float ScaleFactor() const { return _scaleFactor; }
  void SetScaleFactor(float scale) { _scaleFactor = scale; }
  ScreenMatchMode GetScreenMatchMode() const { return _screenMatchMode; }
  void SetScreenMatchMode(ScreenMatchMode mode) { _screenMatchMode = mode; }
  float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
  void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = match; }
  float ReferencePixelsPerUnit() const { return _referencePixelsPerUnit; }
  void SetReferencePixelsPerUnit(float ppu) { _referencePixelsPerUnit = ppu; }

  // The factor for a screen (or camera view) of `pixels`.
  float ScaleFor(Vector2 pixels) const;
  // Sets the canvas's scale factor and reference pixels per unit; the canvas update calls it.
  void Apply(Canvas& canvas) const;

  static void Register(TypeRegistry& types);

 private:
  ScaleMode _uiScaleMode = ScaleMode::ScaleWithScreenSize;
  float _scaleFactor = 1;
  Vector2 _referenceResolution{1080, 1920};
  ScreenMatchMode _screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float _matchWidthOrHeight = 0;
  float _referencePixelsPerUnit = 100;
  float _dynamicPixelsPerUnit = 1;
};

}  // namespace engine
