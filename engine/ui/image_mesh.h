#pragma once
// The meshes of a UI image, one function per image type, each adding quads
// (lower-left, upper-left, upper-right, lower-right) to a vertex helper in
// the image's own space. `rect` is the image's rectangle; `ppu` its pixels
// per unit (sprite pixels per canvas unit); sprite measures are in sprite
// pixels (border and padding: left, bottom, right, top) or texture
// coordinates (outer and inner UVs).
#include "engine/core/math/rect.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector4.h"
#include "engine/render/color32.h"
#include "engine/render/vertex_helper.h"

namespace engine {

class Sprite;

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
// fillOrigin values, by fill method.
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

struct SpriteMeasures {
  Vector4 outerUV{0, 0, 1, 1};
  Vector4 innerUV{0, 0, 1, 1};
  Vector4 border;
  Vector4 padding;
  Vector2 size;  // the sprite's rectangle, padding included

  static SpriteMeasures Of(const Sprite& sprite);
  bool HasBorder() const { return border.x != 0 || border.y != 0 || border.z != 0 || border.w != 0; }
};

namespace image_mesh {

// More tiles than this and the tiles grow instead, keeping meshes bounded.
inline constexpr long kMaxTiles = 16000;

// One quad over `area` showing the texture rectangle `uv` (x0, y0, x1, y1).
void Simple(VertexHelper& vh, Rect area, Vector4 uv, Color32 color);
// Nine quads: corners at their border size (shrunk together when the rect
// is smaller than two borders), edges and centre stretched; the centre only with fillCenter.
void Sliced(VertexHelper& vh, Rect rect, const SpriteMeasures& sprite, float ppu, bool fillCenter, Color32 color);
// The centre repeated at the sprite's size (the last column and row cut
// short, their UVs cut to match), the edges repeated along the sides, the corners once.
void Tiled(VertexHelper& vh, Rect rect, const SpriteMeasures& sprite, float ppu, bool fillCenter, Color32 color);
// The part of `area` that `amount` (0 to 1) of the fill covers: a strip
// from the origin side, or a wedge swept from the origin around a corner,
// an edge's middle or the centre; nothing below 0.001.
void Filled(VertexHelper& vh, Rect area, Vector4 uv, FillMethod method, int origin, float amount, bool clockwise,
            Color32 color);

}  // namespace image_mesh

}  // namespace engine
