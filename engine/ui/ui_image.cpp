/*
 * Picks the geometry for an image and passes it to the image_mesh builders. Setters store a value
 * and mark what has to be rebuilt: everything for a sprite, the vertices alone for the rest. On a
 * rebuild OnPopulateMesh branches on the image type; simple and filled images are first fitted by
 * DrawingArea, while sliced and tiled ones use the full rectangle and a pixel density from
 * MultipliedPixelsPerUnit. Sprite data is read through ActiveSprite, so an override takes effect
 * in all of these steps.
 */
#include "engine/ui/ui_image.h"

#include <algorithm>
#include <cmath>

#include "engine/content/type_registry.h"
#include "engine/core/math/mathf.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// A sprite brings its texture as well as its shape, so marking the vertices alone would leave the
// old texture in the material. Sprites are compared by pointer, not by content.
void UIImage::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (_sprite == sprite) return;
  _sprite = std::move(sprite);
  SetAllDirty();
}

// Passing null removes the override, and the image's own sprite shows again.
void UIImage::SetOverrideSprite(std::shared_ptr<Sprite> sprite) {
  if (_overrideSprite == sprite) return;
  _overrideSprite = std::move(sprite);
  SetAllDirty();
}

void UIImage::SetType(Type type) {
  if (_type == type) return;
  _type = type;
  SetVerticesDirty();
}

void UIImage::SetPreserveAspect(bool on) {
  if (_preserveAspect == on) return;
  _preserveAspect = on;
  SetVerticesDirty();
}

void UIImage::SetFillCenter(bool on) {
  if (_fillCenter == on) return;
  _fillCenter = on;
  SetVerticesDirty();
}

// An origin number has a meaning only within its fill method, so a change of method goes back to
// origin 0. Callers that want another origin must set it after the method; setting the same method
// again keeps the origin.
void UIImage::SetFillMethod(engine::FillMethod method) {
  if (_fillMethod == method) return;
  _fillMethod = method;
  _fillOrigin = 0;
  SetVerticesDirty();
}

void UIImage::SetFillAmount(float amount) {
  // Clamping comes before the comparison: 1.2 on an image already at 1 changes nothing and costs
  // no rebuild.
  amount = Mathf::Clamp01(amount);
  if (_fillAmount == amount) return;
  _fillAmount = amount;
  SetVerticesDirty();
}

void UIImage::SetFillClockwise(bool on) {
  if (_fillClockwise == on) return;
  _fillClockwise = on;
  SetVerticesDirty();
}

void UIImage::SetFillOrigin(int origin) {
  if (_fillOrigin == origin) return;
  _fillOrigin = origin;
  SetVerticesDirty();
}

void UIImage::SetPixelsPerUnitMultiplier(float multiplier) {
  // The lower bound keeps the multiplied density from reaching zero or turning negative through
  // the multiplier. There is no equality check here, so each call marks the vertices dirty.
  _pixelsPerUnitMultiplier = std::max(0.01f, multiplier);
  SetVerticesDirty();
}

// A sprite of 200 pixels per unit on a canvas with reference 100 gives 2, so 64 sprite pixels
// cover 32 canvas units at multiplier 1. A missing sprite or canvas counts as 100, and so does a
// reference that is not positive, which avoids dividing by it.
float UIImage::PixelsPerUnit() const {
  const float spritePpu = ActiveSprite() ? ActiveSprite()->PixelsPerUnit() : 100.0f;
  const Canvas* canvas = GetCanvas();
  const float reference = canvas ? canvas->ReferencePixelsPerUnit() : 100.0f;
  return reference > 0 ? spritePpu / reference : spritePpu / 100.0f;
}

const Texture* UIImage::MainTexture() const { return ActiveSprite() ? ActiveSprite()->GetTexture().get() : nullptr; }

// Works on its own copy of the rectangle in two steps: fit the aspect if asked, then cut away the
// padding as a fraction of the fitted size. Without a sprite the rectangle comes back as it was.
Rect UIImage::DrawingArea(Rect r) const {
  const Sprite* sprite = ActiveSprite();
  if (!sprite) return r;
  const Vector2 size = sprite->GetRect().Size();
  const Vector4 pad = sprite->Padding();
  // The size checks guard the ratios below against division by zero; an empty rectangle skips the
  // fitting.
  if (_preserveAspect && size.x > 0 && size.y > 0 && r.width > 0 && r.height > 0) {
    // Shrink the long side around the pivot, as the sprite itself would sit there.
    const Vector2 pivot = GetRectTransform()->Pivot();
    const float spriteRatio = size.x / size.y;
    // The sprite is relatively wider than the rectangle, so the width stays and the height
    // shrinks. A 200 by 100 sprite in a 100 by 100 rectangle gets height 50, and a pivot of 0.5
    // raises y by 25.
    if (spriteRatio > r.width / r.height) {
      const float h = r.width / spriteRatio;
      r.y += (r.height - h) * pivot.y;
      r.height = h;
    } else {
      const float w = r.height * spriteRatio;
      r.x += (r.width - w) * pivot.x;
      r.width = w;
    }
  }
  // Padding trimmed off when the sprite was packed stays empty.
  const float x0 = pad.x / size.x, y0 = pad.y / size.y, x1 = (size.x - pad.z) / size.x, y1 = (size.y - pad.w) / size.y;
  // Padding is used in the order left, bottom, right, top. For a sprite 100 wide with 10 on the
  // left and 20 on the right, x0 is 0.1 and x1 is 0.8, so the quad covers 70% of the width.
  return {r.x + r.width * x0, r.y + r.height * y0, r.width * (x1 - x0), r.height * (y1 - y0)};
}

void UIImage::OnPopulateMesh(VertexHelper& vh) {
  const Rect& rect = MeshRect();
  const Color32 color = Color32::From(GetColor());
  const Sprite* sprite = ActiveSprite();
  // Without a sprite the coordinates span the whole 0 to 1 range.
  const Vector4 uv = sprite ? sprite->OuterUV() : Vector4{0, 0, 1, 1};
  switch (_type) {
    case Type::Sliced:
      // With no border there are no corners to keep, so the sprite is stretched over the full
      // rectangle; preserve-aspect and padding play no part on this path.
      if (sprite && sprite->HasBorder()) {
        image_mesh::Sliced(vh, rect, SpriteMeasures::Of(*sprite), MultipliedPixelsPerUnit(), _fillCenter, color);
        return;
      }
      image_mesh::Simple(vh, rect, uv, color);
      return;
    case Type::Tiled:
      if (sprite) {
        image_mesh::Tiled(vh, rect, SpriteMeasures::Of(*sprite), MultipliedPixelsPerUnit(), _fillCenter, color);
        return;
      }
      image_mesh::Simple(vh, rect, uv, color);
      return;
    case Type::Filled:
      // The fill is measured within the fitted area, so half a fill covers half of the visible
      // sprite, not half of the rectangle.
      image_mesh::Filled(vh, DrawingArea(rect), uv, _fillMethod, _fillOrigin, _fillAmount, _fillClockwise, color);
      return;
    case Type::Simple: break;
  }
  image_mesh::Simple(vh, DrawingArea(rect), uv, color);
}

// The quoted names are what files refer to and are independent of the C++ identifiers: a member
// can be renamed freely, but changing a string breaks the match with existing files.
void UIImage::Register(TypeRegistry& types) {
  types.Enum<ImageType>("ImageType", {{"Simple", ImageType::Simple},
                                      {"Sliced", ImageType::Sliced},
                                      {"Tiled", ImageType::Tiled},
                                      {"Filled", ImageType::Filled}});
  types.Enum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                        {"Vertical", FillMethod::Vertical},
                                        {"Radial90", FillMethod::Radial90},
                                        {"Radial180", FillMethod::Radial180},
                                        {"Radial360", FillMethod::Radial360}});
  types.Component<UIImage>("Image")
      .Base<Graphic>()
      .Field("sprite", &UIImage::_sprite)
      .Field("imageType", &UIImage::_type)
      .Field("preserveAspect", &UIImage::_preserveAspect)
      .Field("fillCenter", &UIImage::_fillCenter)
      .Field("fillMethod", &UIImage::_fillMethod)
      .Field("fillAmount", &UIImage::_fillAmount)
      .Field("fillClockwise", &UIImage::_fillClockwise)
      .Field("fillOrigin", &UIImage::_fillOrigin)
      .Field("pixelsPerUnitMultiplier", &UIImage::_pixelsPerUnitMultiplier);
}

}  // namespace engine
