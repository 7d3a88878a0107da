/*
 * Builds a UI mesh that covers the whole layer except a hole around a target object, and lets
 * touches through in that hole. Update notices a new target and marks the mesh dirty;
 * OnPopulateMesh then finds the target's image, ComputeHole stores the hole's edges and the
 * relative scale in members, AddFrame draws four strips around it, and a fill chosen by image type
 * covers the inside. ScaledMeasures and the fills read those members, so ComputeHole has to run
 * first in a rebuild. The raycast test reads the same edges later, and UpdateMaterial passes on
 * the layer's colour and the target's texture.
 */
#include "widgets/guard_layer_image.h"

#include <algorithm>
#include <cmath>

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace PellowUtil {

using engine::Vector2;
using engine::Vector3;

// Takes over the settings only. Hole edges, the image found and the initialized flag start at
// their defaults, so the copy works out its own hole at its first rebuild.
GuardLayerImage::GuardLayerImage(const GuardLayerImage& other)
    : engine::UIImage(other),
      targetObject(other.targetObject),
      onClickAction(other.onClickAction),
      _margin(other._margin) {}

void GuardLayerImage::margin(Vector2 value) {
  // The engine's 2-vector equality: closer than this counts as the same value.
  if ((value - _margin).SqrMagnitude() < 9.99999944e-11f) return;
  // The margin enters both the hole's edges and the tile sizes, so a stored change needs a rebuild
  // to show.
  _margin = value;
  SetAllDirty();
}

// The per-frame check keeps its own record of the last target, so a new target set here is seen
// there as well and marks the vertices dirty once more.
void GuardLayerImage::SetTargetObject(engine::GameObject* target) {
  targetObject = target;
  SetAllDirty();
}

void GuardLayerImage::ResizeRectTransform() {
  engine::RectTransform* rect = GetRectTransform();
  if (!rect) return;
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetSizeDelta({0, 0});
  // AddFrame draws from 0 to the layer's width and height, which covers the layer only while its
  // local origin is the lower-left corner.
  rect->SetPivot({0, 0});
}

void GuardLayerImage::Awake() {
  engine::UIImage::Awake();
  onClickAction.Check(GetGameObject().Name() + "/GuardLayerImage.onClickAction");
  // Makes the first Update lay the layer out and rebuild it in full, whatever Start has done by
  // then.
  initialized = false;
}

void GuardLayerImage::Start() {
  engine::UIImage::Start();
  ResizeRectTransform();
}

void GuardLayerImage::Update() {
  if (!initialized) {
    ResizeRectTransform();
    SetAllDirty();
    initialized = true;
    // The target check waits for the next Update; this one has already marked everything dirty.
    return;
  }
  engine::GameObject* target = targetObject.Get();
  // A lost target asks for no rebuild here, so the last mesh and hole stay until something else
  // causes one.
  if (!target) return;
  // Null for a target without a RectTransform, which equals the initial lastRectTransform; the
  // owner comparison below still lets such a target through once.
  const auto* rect = target->GetNode<engine::RectTransform>();
  // The pointer alone could be reused by a new object once the old one is gone.
  if (rect == lastRectTransform && _lastTargetObject.Get() == target) return;
  ResizeRectTransform();
  SetVerticesDirty();
  lastRectTransform = rect;
  _lastTargetObject = target;
}

void GuardLayerImage::SetDirtyForRebuild() {
  // The texture and colour the material hands the shader follow what this rebuild found.
  SetMaterialDirty();
}

void GuardLayerImage::OnPopulateMesh(engine::VertexHelper& vh) {
  // Without a canvas the helper is left as it came, not even cleared.
  if (!GetCanvas()) return;
  vh.Clear();
  // Comes before the target test, so that the material is refreshed for a lost target too.
  SetDirtyForRebuild();
  engine::GameObject* target = targetObject.Get();
  if (!target) {
    targetImage = nullptr;
    return;
  }
  // Looked up afresh each time, since the object may have gained or lost its image since the last
  // rebuild.
  targetImage = target->GetComponent<engine::UIImage>();
  if (targetImage) OnPopulateMeshImage(vh);
  else OnPopulateMeshRect(vh);
}

bool GuardLayerImage::ComputeHole(bool preserveAspect) {
  engine::Canvas* canvas = GetCanvas();
  engine::GameObject* target = targetObject.Get();
  if (!canvas || !target) return false;
  const auto* rect = target->GetNode<engine::RectTransform>();
  if (!rect) return false;
  const engine::Transform& node = target->GetTransform();

  // In overlay mode the world position serves as the screen point as it is. Other modes project it
  // through the canvas's world camera, or its event camera if there is none; with neither, the
  // world position is used unchanged.
  Vector3 screen = node.Position();
  if (canvas->GetRenderMode() != engine::RenderMode::ScreenSpaceOverlay) {
    const engine::Camera* camera = canvas->WorldCamera();
    if (!camera) camera = canvas->EventCamera();
    if (camera) screen = camera->WorldToScreenPoint(screen);
  }
  const Vector3 canvasScale = canvas->GetTransform().LossyScale();
  const float cx = canvasScale.x, cy = canvasScale.y;
  const Vector3 targetScale = node.LossyScale();
  // Relative scale from the target's units to layer units: a target at world scale 3 on a canvas
  // at 2 gives 1.5, so a width of 100 becomes 150.
  scaleX = targetScale.x / cx;
  scaleY = targetScale.y / cy;

  const Vector2 size = rect->Size();
  float g = size.x * scaleX;
  float h = size.y * scaleY;
  if (preserveAspect) {
    // Reached only from OnPopulateMeshImage, which has made sure that the image shows a sprite;
    // the rectangle path passes false and may have no image at all.
    const engine::Sprite* sprite = targetImage->ActiveSprite();
    const float a = sprite->GetRect().width / sprite->GetRect().height;
    // The longer side of the sprite's shape decides which extent shrinks. At scale 1 in a 100 by
    // 100 target, a 200 by 100 sprite has a = 2 and h becomes 50; a 50 by 100 sprite has a = 0.5
    // and g becomes 50.
    if (a > size.x / size.y) h = g / a;
    else g = h * a;
  }
  const Vector2 pivot = rect->Pivot();
  // The edges spread from the pivot point, then move out by the margin. With the pivot at screen x
  // 400, canvas scale 2, g = 100, pivot 0.5 and margin 10, the left edge is 200 - 50 - 10 = 140
  // and the right 10 + 200 + 50 = 260.
  centerL = screen.x / cx - g * pivot.x - _margin.x;
  centerR = _margin.x + screen.x / cx + g * (1 - pivot.x);
  centerT = _margin.y + screen.y / cy + h * (1 - pivot.y);
  centerB = screen.y / cy - h * pivot.y - _margin.y;
  return true;
}

// Needs targetSprite, targetImage and the scales of the current rebuild. In the sprite's vectors
// x, y, z and w stand for left, bottom, right and top.
GuardLayerImage::Scaled GuardLayerImage::ScaledMeasures() const {
  const engine::Sprite& sprite = *targetSprite;
  const float ppu = targetImage->MultipliedPixelsPerUnit();
  const engine::Vector4 pad = sprite.Padding();
  const engine::Vector4 border = sprite.Border();
  Scaled s{pad.x / ppu * scaleX,    pad.z / ppu * scaleX,    pad.y / ppu * scaleY,    pad.w / ppu * scaleY,
           border.x / ppu * scaleX, border.z / ppu * scaleX, border.y / ppu * scaleY, border.w / ppu * scaleY};

  // Borders wider than the target shrink to fit: a rectangle-packed sprite
  // gives up its paddings, a tight one its borders.
  const Vector2 size = targetImage->GetRectTransform()->Size();
  const bool tight = sprite.PackingMode() == engine::SpritePackingMode::Tight;
  auto fit = [tight](float extent, float& b0, float& b1, float& p0, float& p1) {
    const float sum = b0 + b1;
    // The negated comparison also leaves on NaN. A zero sum gets past it only when the extent is
    // negative, and would then be divided by.
    if (!(sum > extent) || sum == 0) return;
    // Borders of 30 and 30 on an extent of 40 give k = 2/3: a tight sprite's borders become 20
    // each, while a rectangle-packed one keeps its 30s and has its paddings cut by a third.
    const float k = extent / sum;
    if (tight) {
      b0 *= k;
      b1 *= k;
    } else {
      p0 *= k;
      p1 *= k;
    }
  };
  fit(size.x, s.BL, s.BR, s.PL, s.PR);
  fit(size.y, s.BB, s.BT, s.PB, s.PT);
  return s;
}

namespace {

// Frame and fill vertices are both white and differ in alpha: 0 marks the frame, 255 the inside of
// the hole.
constexpr engine::Color32 kFrameColor{255, 255, 255, 0};
constexpr engine::Color32 kFillColor{255, 255, 255, 255};

// Adds corners in the order lower-left, upper-left, upper-right, lower-right, which
// AddQuadTriangles relies on. No triangles are made here, so a quad stays invisible until that
// call.
void AddQuad(engine::VertexHelper& vh, float x0, float x1, float y0, float y1, engine::Color32 color, float u0 = 0,
             float u1 = 0, float v0 = 0, float v1 = 0) {
  vh.AddVert({x0, y0, 0}, color, {u0, v0, 0, 0});
  vh.AddVert({x0, y1, 0}, color, {u0, v1, 0, 0});
  vh.AddVert({x1, y1, 0}, color, {u1, v1, 0, 0});
  vh.AddVert({x1, y0, 0}, color, {u1, v0, 0, 0});
}

// Reads each four vertices from `first` to the end as one quad, so nothing but quads may be added
// in between. With first = 16 and 24 vertices it makes two: 16, 17, 18 and 18, 19, 16, then the
// same from 20.
void AddQuadTriangles(engine::VertexHelper& vh, int first) {
  for (int n = first; n + 3 < vh.CurrentVertCount(); n += 4) {
    vh.AddTriangle(n, n + 1, n + 2);
    vh.AddTriangle(n + 2, n + 3, n);
  }
}

void AddFill(engine::VertexHelper& vh, float x0, float x1, float y0, float y1, float u0, float u1, float v0, float v1) {
  AddQuad(vh, x0, x1, y0, y1, kFillColor, u0, u1, v0, v1);
}

// How many tiles of `tile` cover `span`: none when the answer is not a positive number.
double TileCount(float span, float tile) {
  // A span of 250 over tiles of 100 gives 3, the last one partial. The count stays a double so
  // that a huge one can be held against the cap before it is turned into an int.
  const double n = std::ceil(static_cast<double>(span) / tile);
  return n > 0 ? n : 0;  // NaN compares false
}

}  // namespace

void GuardLayerImage::AddFrame(engine::VertexHelper& vh, float xl, float xr, float yb, float yt) const {
  const engine::Rect& own = MeshRect();
  const float W = own.width, H = own.height;
  const int first = vh.CurrentVertCount();
  AddQuad(vh, 0, xl, 0, H, kFrameColor);
  AddQuad(vh, xr, W, 0, H, kFrameColor);
  AddQuad(vh, xl, xr, yt, H, kFrameColor);
  AddQuad(vh, xl, xr, 0, yb, kFrameColor);
  AddQuadTriangles(vh, first);
}

void GuardLayerImage::OnPopulateMeshImage(engine::VertexHelper& vh) {
  if (!targetImage) return;
  engine::Sprite* shown = targetImage->ActiveSprite();
  // An override sprite wins over the image's own. The member shares ownership, so the sprite stays
  // alive while the fills read it.
  targetSprite = !shown                          ? nullptr
                 : targetImage->OverrideSprite() ? targetImage->OverrideSprite()
                                                 : targetImage->GetSprite();
  // The helper was cleared before, so an image that shows no sprite leaves the layer without any
  // mesh, frame included.
  if (!targetSprite) return;
  const engine::ImageType type = targetImage->GetType();
  // The size tests keep ComputeHole from dividing by a zero height or aspect.
  const bool preserveAspect = type == engine::ImageType::Simple && targetImage->PreserveAspect() &&
                              targetSprite->GetRect().width > 0 && targetSprite->GetRect().height > 0;
  if (!ComputeHole(preserveAspect)) return;

  // Nine-slice and tiled fills start inside the paddings, so the frame does too
  // and no band between the two is left undrawn.
  float PL = 0, PR = 0, PB = 0, PT = 0;
  if (type == engine::ImageType::Sliced || type == engine::ImageType::Tiled) {
    const Scaled s = ScaledMeasures();
    PL = s.PL, PR = s.PR, PB = s.PB, PT = s.PT;
  }
  AddFrame(vh, centerL + PL, centerR - PR, centerB + PB, centerT - PT);

  switch (type) {
    case engine::ImageType::Simple:
    // Filled targets get their whole rectangle; the fill amount plays no part.
    case engine::ImageType::Filled: GenerateSimpleSpriteArea(vh); break;
    case engine::ImageType::Sliced:
      if (targetSprite->HasBorder()) GenerateSlicedSpriteArea(vh);
      else GenerateSimpleSpriteArea(vh);
      break;
    case engine::ImageType::Tiled: GenerateTiledSpriteArea(vh); break;
  }
}

void GuardLayerImage::OnPopulateMeshRect(engine::VertexHelper& vh) {
  if (!ComputeHole(false)) return;
  AddFrame(vh, centerL, centerR, centerB, centerT);
}

void GuardLayerImage::GenerateSimpleSpriteArea(engine::VertexHelper& vh) {
  const engine::Rect r = targetSprite->GetRect();
  const engine::Texture* texture = targetSprite->GetTexture().get();
  // Texture coordinates are the sprite's rectangle over the texture size: x 64 and width 32 in a
  // 256 wide texture run from 0.25 to 0.375. Without a texture the rectangle's far edge, at least
  // 1, is the divisor, which keeps the result finite.
  const float texW = texture ? static_cast<float>(texture->Width()) : std::max(r.XMax(), 1.0f);
  const float texH = texture ? static_cast<float>(texture->Height()) : std::max(r.YMax(), 1.0f);
  const int first = vh.CurrentVertCount();
  AddFill(vh, centerL, centerR, centerB, centerT, r.x / texW, (r.x + r.width) / texW, r.y / texH,
          (r.y + r.height) / texH);
  AddQuadTriangles(vh, first);
}

void GuardLayerImage::GenerateSlicedSpriteArea(engine::VertexHelper& vh) {
  const Scaled s = ScaledMeasures();
  const float x[4] = {centerL + s.PL, centerL + s.BL, centerR - s.BR, centerR - s.PR};
  const float y[4] = {centerB + s.PB, centerB + s.BB, centerT - s.BT, centerT - s.PT};
  const engine::Vector4 outer = targetSprite->OuterUV();
  const engine::Vector4 inner = targetSprite->InnerUV();
  const float U[4] = {outer.x, inner.x, inner.z, outer.z};
  const float V[4] = {outer.y, inner.y, inner.w, outer.w};
  const int first = vh.CurrentVertCount();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) AddFill(vh, x[c], x[c + 1], y[r], y[r + 1], U[c], U[c + 1], V[r], V[r + 1]);
  AddQuadTriangles(vh, first);
}

void GuardLayerImage::GenerateTiledSpriteArea(engine::VertexHelper& vh) {
  const Scaled s = ScaledMeasures();
  const float x0 = centerL + s.PL, x1 = centerL + s.BL, x2 = centerR - s.BR, x3 = centerR - s.PR;
  const float y0 = centerB + s.PB, y1 = centerB + s.BB, y2 = centerT - s.BT, y3 = centerT - s.PT;
  const engine::Vector4 outer = targetSprite->OuterUV();
  const engine::Vector4 inner = targetSprite->InnerUV();
  const engine::Vector4 border = targetSprite->Border();
  const engine::Rect r = targetSprite->GetRect();
  const float ppu = targetImage->MultipliedPixelsPerUnit();

  // The grid runs between the corners' inner edges, and a tile is the
  // sprite's centre at the target's relative scale, so the tiles meet the
  // corners at every scale and padding. The margins widen each tile as they
  // widen the hole. The spans come from the target's own size, not from the
  // hole's edges: those carry the rounding of wherever the target stands, and
  // a count taken from them could gain a sliver of a row or tip over the cap.
  const Vector2 size = targetImage->GetRectTransform()->Size();
  const float spanX = size.x * scaleX + 2 * _margin.x - s.BL - s.BR;
  const float spanY = size.y * scaleY + 2 * _margin.y - s.BB - s.BT;
  // A 64 wide sprite with borders of 8 and 8, 2 pixels per unit, scale 1 and no margin gives 48 /
  // 2 = 24. A span of 100 then needs 5 columns.
  float tileW = (r.width + 2 * _margin.x - border.x - border.z) / ppu * scaleX;
  float tileH = (r.height + 2 * _margin.y - border.y - border.w) / ppu * scaleY;
  // A sprite whose borders leave no centre has no usable tile width; the span itself then serves
  // as one tile. NaN ends up here too.
  if (!(tileW > 0)) tileW = spanX;
  if (!(tileH > 0)) tileH = spanY;
  const double columnCount = TileCount(spanX, tileW);
  const double rowCount = TileCount(spanY, tileH);
  const double cap = static_cast<double>(kMaxTiles);
  // The product alone would not do: 5000 columns by 0 rows multiply to 0. Nor would the single
  // counts: 40 by 30 is 1200 tiles, above the cap of 1024.
  if (columnCount > cap || rowCount > cap || columnCount * rowCount > cap) {
    // A tiny tile must not build a mesh of millions of vertices.
    if (!WarnedCapFor(*targetObject)) {
      engine::Log::Warning("'{}': guard layer: {} x {} tiles for '{}' is above {}; drawing it sliced",
                           GetGameObject().Name(), columnCount, rowCount, targetObject->Name(), kMaxTiles);
      _warnedCapFor.emplace_back(targetObject);
    }
    // No fill vertex has been added yet, so the sliced layout follows the frame directly, as it
    // does for a sliced target.
    GenerateSlicedSpriteArea(vh);
    return;
  }
  // Both counts are at most the cap here, so the conversion cannot overflow.
  const int columns = static_cast<int>(columnCount);
  const int rows = static_cast<int>(rowCount);

  // Column i spans a..b from the grid's left edge, its texture running to u; only the last is cut,
  // and it ends on the right corner's inner edge whatever rounding the hole's edges carry.
  auto column = [&](int i, float& a, float& b, float& u) {
    a = i * tileW;
    b = (i + 1) * tileW;
    u = inner.z;
    // With tiles of 24 over a span of 100, the fifth column has a = 96 and b = 120, so u stops
    // (100 - 96) / 24, a sixth, of the way across the tile's texture.
    if (b > spanX) u = inner.x + (inner.z - inner.x) * (spanX - a) / (b - a);
    // Has to follow the line for u, which needs the uncut width b - a that is overwritten here.
    if (i == columns - 1) b = x2 - x1;
  };
  auto row = [&](int j, float& c, float& d, float& v) {
    c = j * tileH;
    d = (j + 1) * tileH;
    v = inner.w;
    if (d > spanY) v = inner.y + (inner.w - inner.y) * (spanY - c) / (d - c);
    if (j == rows - 1) d = y2 - y1;
  };

  const int first = vh.CurrentVertCount();
  // The four corners are drawn once each and do not repeat.
  AddFill(vh, x0, x1, y0, y1, outer.x, inner.x, outer.y, inner.y);
  AddFill(vh, x0, x1, y2, y3, outer.x, inner.x, inner.w, outer.w);
  AddFill(vh, x2, x3, y0, y1, inner.z, outer.z, outer.y, inner.y);
  AddFill(vh, x2, x3, y2, y3, inner.z, outer.z, inner.w, outer.w);
  float a, b, u, c, d, v;
  // Lower and upper borders repeat along x with the same columns as the centre, so their seams
  // line up.
  for (int i = 0; i < columns; ++i) {
    column(i, a, b, u);
    AddFill(vh, x1 + a, x1 + b, y0, y1, inner.x, u, outer.y, inner.y);
    AddFill(vh, x1 + a, x1 + b, y2, y3, inner.x, u, inner.w, outer.w);
  }
  // The left and right borders do the same along y.
  for (int j = 0; j < rows; ++j) {
    row(j, c, d, v);
    AddFill(vh, x0, x1, y1 + c, y1 + d, outer.x, inner.x, inner.y, v);
    AddFill(vh, x2, x3, y1 + c, y1 + d, inner.z, outer.z, inner.y, v);
  }
  for (int j = 0; j < rows; ++j) {
    row(j, c, d, v);
    for (int i = 0; i < columns; ++i) {
      column(i, a, b, u);
      AddFill(vh, x1 + a, x1 + b, y1 + c, y1 + d, inner.x, u, inner.y, v);
    }
  }
  // One call makes the triangles for corners, borders and centre together, starting after the
  // frame, which already has its own.
  AddQuadTriangles(vh, first);
}

bool GuardLayerImage::WarnedCapFor(const engine::GameObject& target) {
  // Pruned at each lookup, so that the list does not keep growing as targets come and go.
  std::erase_if(_warnedCapFor, [](const engine::Handle<engine::GameObject>& h) { return !h; });
  return std::any_of(_warnedCapFor.begin(), _warnedCapFor.end(), [&](const auto& h) { return h.Get() == &target; });
}

void GuardLayerImage::UpdateMaterial() {
  if (!SharedMaterial()) {
    std::shared_ptr<engine::Shader> shader = engine::Shader::Find(kShaderName);
    if (!shader) {
      // The message says that the shader was not found. No material is set in that case, so the
      // next call searches again.
      engine::Log::Error("シェーダーが見つかりません");
      return;
    }
    SetMaterial(std::make_shared<engine::Material>(std::move(shader)));
  }
  engine::Material& material = *SharedMaterial();
  material.SetColor("_Color", GetColor());
  engine::CanvasRenderer& renderer = GetCanvasRenderer();
  renderer.SetMaterialCount(1);
  renderer.SetMaterial(&material, 0);
  // The fills' texture coordinates refer to the target's texture, so that is the one bound here,
  // not the layer's own. Without a target image the renderer's texture is not touched.
  if (engine::UIImage* image = targetImage.Get()) renderer.SetTexture(image->MainTexture());
}

bool GuardLayerImage::IsRaycastLocationValid(Vector2 screenPoint, const engine::Camera*) {
  const engine::Canvas* canvas = GetCanvas();
  // Brings the touch into the units of the hole's edges: at canvas scale 2 a touch at x 300
  // becomes 150, inside a hole from 140 to 260. Without a canvas the point is taken as it is.
  const Vector3 scale = canvas ? canvas->GetTransform().LossyScale() : Vector3::One();
  const float x = screenPoint.x / scale.x, y = screenPoint.y / scale.y;
  const bool inHole = centerL <= x && x <= centerR && centerB <= y && y <= centerT;
  return !inHole;
}

void GuardLayerImage::OnPointerClick(engine::PointerEventData&) { onClickAction.Invoke(); }

// Only the settings are registered; the hole, the image found and the scales are worked out again
// at run time.
void GuardLayerImage::Register(engine::TypeRegistry& types) {
  types.Component<GuardLayerImage>("GuardLayerImage")
      .Base<engine::UIImage>()
      .Field("targetObject", &GuardLayerImage::targetObject)
      .Field("_margin", &GuardLayerImage::_margin)
      .Field("onClickAction", &GuardLayerImage::onClickAction);
}

}  // namespace PellowUtil
