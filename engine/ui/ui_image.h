#pragma once
// The UI image graphic: draws a sprite (or a plain rectangle in its colour
// when it has none) in one of four ways. Simple stretches the sprite over
// the rectangle (optionally keeping its aspect); Sliced keeps the corners of
// a bordered sprite at their size and stretches edges and centre; Tiled
// repeats the centre and edges at the sprite's size; Filled shows part of
// the sprite, a strip or a radial wedge, by fill amount. A sprite pixel is
// 1 / PixelsPerUnit() canvas units: the sprite's pixels per unit against the
// canvas's reference pixels per unit, times the image's multiplier.
//
// Known to scene files as "Image" (its type as the field "imageType": "type" names components).
#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image_mesh.h"

namespace engine {

class UIImage : public Graphic {
 public:
  using Type = ImageType;

  UIImage() = default;
  UIImage(const UIImage&) = default;

  const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  // Shown instead of the sprite while set (not kept in files).
  const std::shared_ptr<Sprite>& OverrideSprite() const { return _overrideSprite; }
  void SetOverrideSprite(std::shared_ptr<Sprite> sprite);
  // The override sprite when set, else the sprite; may be null.
  Sprite* ActiveSprite() const { return _overrideSprite ? _overrideSprite.get() : _sprite.get(); }

  Type GetType() const { return _type; }
  void SetType(Type type);
  bool PreserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool on);
  bool FillCenter() const { return _fillCenter; }
  void SetFillCenter(bool on);
  engine::FillMethod GetFillMethod() const { return _fillMethod; }
  void SetFillMethod(engine::FillMethod method);
  float FillAmount() const { return _fillAmount; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);
  bool FillClockwise() const { return _fillClockwise; }
  void SetFillClockwise(bool on);
  // The start side or corner; see the origin enumerations of image_mesh.h.
  int FillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(int origin);
  float PixelsPerUnitMultiplier() const { return _pixelsPerUnitMultiplier; }
  // At least 0.01.
  void SetPixelsPerUnitMultiplier(float multiplier);

  // Sprite pixels per canvas unit, and the same times the multiplier.
  float PixelsPerUnit() const;
  float MultipliedPixelsPerUnit() const { return PixelsPerUnit() * _pixelsPerUnitMultiplier; }
  bool HasBorder() const { return ActiveSprite() && ActiveSprite()->HasBorder(); }

  const Texture* MainTexture() const override;

  static void Register(TypeRegistry& types);

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  // Where a simple or filled sprite's visible pixels go in `rect`.
  Rect DrawingArea(Rect rect) const;

  std::shared_ptr<Sprite> _sprite;
  std::shared_ptr<Sprite> _overrideSprite;
  Type _type = Type::Simple;
  bool _preserveAspect = false;
  bool _fillCenter = true;
  engine::FillMethod _fillMethod = engine::FillMethod::Radial360;
  float _fillAmount = 1;
  bool _fillClockwise = true;
  int _fillOrigin = 0;
  float _pixelsPerUnitMultiplier = 1;
};

}  // namespace engine
