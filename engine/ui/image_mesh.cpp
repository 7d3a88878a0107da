/*
 * Turns a rectangle, texture coordinates and a colour into vertices appended to the helper, with
 * no state kept between calls. Simple, Sliced, Tiled and the straight fills emit their pieces
 * through Quad, while radial fills take a centre and start angle from RadialFor and let Wedge
 * build a triangle fan. Cut shapes have their texture coordinates cut in the same proportion as
 * their positions, so a partial image shows part of the texture instead of squeezing all of it.
 */
#include "engine/ui/image_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/math/mathf.h"
#include "engine/render/sprite.h"

namespace engine {

SpriteMeasures SpriteMeasures::Of(const Sprite& sprite) {
  return {sprite.OuterUV(), sprite.InnerUV(), sprite.Border(), sprite.Padding(), sprite.GetRect().Size()};
}

namespace image_mesh {

namespace {

void Quad(VertexHelper& vh, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color32 c) {
  vh.AddUIVertexQuad({{{{min.x, min.y, 0}, c, {uvMin.x, uvMin.y, 0, 0}},
                       {{min.x, max.y, 0}, c, {uvMin.x, uvMax.y, 0, 0}},
                       {{max.x, max.y, 0}, c, {uvMax.x, uvMax.y, 0, 0}},
                       {{max.x, min.y, 0}, c, {uvMax.x, uvMin.y, 0, 0}}}});
}

// Borders in canvas units, shrunk in proportion on an axis where two of them do not fit.
Vector4 FittedBorder(Vector4 border, float ppu, Rect rect) {
  // The two axes shrink independently. Side borders of 30 and 10 pixels at ppu 1 on a rect 20 wide
  // add up to 40, so k is 0.5 and they become 15 and 5, meeting without overlap.
  Vector4 b = border * (1 / ppu);
  const float across = b.x + b.z;
  if (across > rect.width && across != 0) {
    const float k = rect.width / across;
    b.x *= k;
    b.z *= k;
  }
  const float up = b.y + b.w;
  if (up > rect.height && up != 0) {
    const float k = rect.height / up;
    b.y *= k;
    b.w *= k;
  }
  return b;
}

// A point of the unit square mapped into `area` and into the texture rectangle `uv`.
UIVertex At(Vector2 p, Rect area, Vector4 uv, Color32 c) {
  return {{area.x + area.width * p.x, area.y + area.height * p.y, 0},
          c,
          {uv.x + (uv.z - uv.x) * p.x, uv.y + (uv.w - uv.y) * p.y, 0, 0}};
}

// Where a ray from `from` (inside or on the unit square) at `degrees` leaves the square.
Vector2 ExitPoint(Vector2 from, float degrees) {
  const float rad = degrees * Mathf::Deg2Rad;
  Vector2 d{std::cos(rad), std::sin(rad)};
  // An axis the ray hardly moves along counts as infinitely far, which avoids dividing by almost
  // zero; the nearer of the two sides then wins. From (0.5, 0.5) at 0 degrees tx is 0.5 and ty
  // infinite, so the ray leaves at (1, 0.5). The final clamp removes rounding overshoot.
  constexpr float eps = 1e-6f, inf = std::numeric_limits<float>::infinity();
  const float tx = d.x > eps ? (1 - from.x) / d.x : d.x < -eps ? -from.x / d.x : inf;
  const float ty = d.y > eps ? (1 - from.y) / d.y : d.y < -eps ? -from.y / d.y : inf;
  Vector2 p = from + d * std::min(tx, ty);
  return {Mathf::Clamp01(p.x), Mathf::Clamp01(p.y)};
}

float Wrap360(float degrees) {
  // fmod keeps the sign of its first argument, so -90 stays -90 here and needs the added turn to
  // become 270.
  float d = std::fmod(degrees, 360.0f);
  return d < 0 ? d + 360 : d;
}

// A fan from `center` over the wedge from `start` through `sweep` degrees
// (positive counter-clockwise), clipped to the unit square.
void Wedge(VertexHelper& vh, Rect area, Vector4 uv, Vector2 center, float start, float sweep, Color32 c) {
  struct Corner {
    Vector2 point;
    float along;
  };
  std::array<Corner, 4> corners{};
  int count = 0;
  // Corners strictly inside the sweep become points of the fan; without them the line between the
  // two exit points would cut them off. With centre (0, 0), start 0 and sweep 67.5, the corner (1,
  // 1) at 45 degrees is kept, (1, 0) at 0 is already the first exit point, and (0, 1) at 90 lies
  // beyond the end.
  for (Vector2 k : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}}) {
    // For quarter fills the centre is itself a corner and has no direction from itself.
    if (k == center) continue;
    const float angle = std::atan2(k.y - center.y, k.x - center.x) * Mathf::Rad2Deg;
    // Measured in the direction of the turn, so clockwise and counter-clockwise wedges sort alike:
    // from start 90 with a negative sweep, a corner at 45 degrees is 45 along.
    const float along = Wrap360(sweep > 0 ? angle - start : start - angle);
    if (along > 0 && along < std::fabs(sweep)) corners[static_cast<std::size_t>(count++)] = {k, along};
  }
  // At most four: an insertion sort by how far along the sweep each lies.
  for (int i = 1; i < count; ++i)
    for (int j = i;
         j > 0 && corners[static_cast<std::size_t>(j)].along < corners[static_cast<std::size_t>(j - 1)].along; --j)
      std::swap(corners[static_cast<std::size_t>(j)], corners[static_cast<std::size_t>(j - 1)]);

  const int first = vh.CurrentVertCount();
  vh.AddVert(At(center, area, uv, c));
  vh.AddVert(At(ExitPoint(center, start), area, uv, c));
  for (int i = 0; i < count; ++i) vh.AddVert(At(corners[static_cast<std::size_t>(i)].point, area, uv, c));
  vh.AddVert(At(ExitPoint(center, start + sweep), area, uv, c));
  // Indices count from `first` because the helper may already hold vertices. One corner gives four
  // vertices and two triangles, both sharing the centre.
  for (int i = first + 1; i + 1 < vh.CurrentVertCount(); ++i) vh.AddTriangle(first, i, i + 1);
}

struct Radial {
  Vector2 center;
  float counterClockwiseStart;  // the wedge grows counter-clockwise from here
  float span;                   // degrees the whole square takes
};

// Rows stand in the order of the Origin enums. The mask keeps the index within 0 to 3, so an
// origin of 5 from a file picks row 1 instead of reading past the table.
Radial RadialFor(FillMethod method, int origin) {
  switch (method) {
    case FillMethod::Radial90: {
      constexpr std::array<Radial, 4> table{{{{0, 0}, 0, 90}, {{0, 1}, 270, 90}, {{1, 1}, 180, 90}, {{1, 0}, 90, 90}}};
      return table[static_cast<std::size_t>(origin & 3)];
    }
    case FillMethod::Radial180: {
      constexpr std::array<Radial, 4> table{
          {{{0.5f, 0}, 0, 180}, {{0, 0.5f}, -90, 180}, {{0.5f, 1}, 180, 180}, {{1, 0.5f}, 90, 180}}};
      return table[static_cast<std::size_t>(origin & 3)];
    }
    // Only Radial360 gets here, as Filled deals with the straight methods before it asks.
    default: {
      constexpr std::array<float, 4> start{270, 0, 90, 180};
      return {{0.5f, 0.5f}, start[static_cast<std::size_t>(origin & 3)], 360};
    }
  }
}

}  // namespace

void Simple(VertexHelper& vh, Rect area, Vector4 uv, Color32 color) {
  Quad(vh, area.Min(), area.Max(), {uv.x, uv.y}, {uv.z, uv.w}, color);
}

void Sliced(VertexHelper& vh, Rect rect, const SpriteMeasures& sprite, float ppu, bool fillCenter, Color32 color) {
  const Vector4 pad = sprite.padding * (1 / ppu);
  const Vector4 border = FittedBorder(sprite.border, ppu, rect);
  // Four grid lines bound three columns, and each line pairs with the entry of the same index in
  // u. A rect from 0 to 100 with borders of 10 and padding of 2 at ppu 1 gives 2, 10, 90, 98:
  // padding pulls in the outer edge only, not the inner lines.
  const std::array<float, 4> x{rect.x + pad.x, rect.x + border.x, rect.XMax() - border.z, rect.XMax() - pad.z};
  const std::array<float, 4> y{rect.y + pad.y, rect.y + border.y, rect.YMax() - border.w, rect.YMax() - pad.w};
  const Vector4 o = sprite.outerUV, i = sprite.innerUV;
  const std::array<float, 4> u{o.x, i.x, i.z, o.z};
  const std::array<float, 4> v{o.y, i.y, i.w, o.w};
  for (std::size_t cx = 0; cx < 3; ++cx)
    for (std::size_t cy = 0; cy < 3; ++cy) {
      if (!fillCenter && cx == 1 && cy == 1) continue;
      Quad(vh, {x[cx], y[cy]}, {x[cx + 1], y[cy + 1]}, {u[cx], v[cy]}, {u[cx + 1], v[cy + 1]}, color);
    }
}

void Tiled(VertexHelper& vh, Rect rect, const SpriteMeasures& sprite, float ppu, bool fillCenter, Color32 color) {
  const Vector4 b = FittedBorder(sprite.border, ppu, rect);
  const Vector4 o = sprite.outerUV, in = sprite.innerUV;
  const float xMin = b.x, xMax = rect.width - b.z, yMin = b.y, yMax = rect.height - b.w;
  float tileW = (sprite.size.x - sprite.border.x - sprite.border.z) / ppu;
  float tileH = (sprite.size.y - sprite.border.y - sprite.border.w) / ppu;
  // A sprite that is all border leaves no centre to repeat, so one tile spans the whole gap. The
  // negated comparison catches NaN as well.
  if (!(tileW > 0)) tileW = xMax - xMin;
  if (!(tileH > 0)) tileH = yMax - yMin;

  auto countOf = [](float span, float tile) {
    // Borders that fill the rect leave no span, and so no tiles.
    if (!(tile > 0) || !(span > 0)) return 0L;
    return static_cast<long>(std::ceil(span / tile));
  };
  long columns = countOf(xMax - xMin, tileW), rows = countOf(yMax - yMin, tileH);
  if (columns * rows > kMaxTiles) {
    // Both sides grow by the square root of the excess, which keeps the tile's proportions: 320 by
    // 200 tiles are 64000, grow is 2, and the counts become 160 by 100.
    const float grow = std::sqrt(static_cast<float>(columns * rows) / static_cast<float>(kMaxTiles));
    tileW *= grow;
    tileH *= grow;
    columns = countOf(xMax - xMin, tileW);
    rows = countOf(yMax - yMin, tileH);
  }

  // Tile k of a run from `lo` spans a to b; the last is cut at `hi`, and its
  // far texture coordinate with it.
  struct Span {
    float a, b, uvEnd;
  };
  auto span = [](long k, float lo, float hi, float tile, float uv0, float uv1) {
    float a = lo + static_cast<float>(k) * tile, b = a + tile, end = uv1;
    if (b > hi) {
      // Must run before b is cut, since it needs the full tile length. A tile from 200 to 300 cut
      // at 250 ends halfway between uv0 and uv1.
      end = uv0 + (uv1 - uv0) * (hi - a) / (b - a);
      b = hi;
    }
    return Span{a, b, end};
  };
  const Vector2 at = rect.Min();

  if (fillCenter)
    for (long j = 0; j < rows; ++j) {
      Span r = span(j, yMin, yMax, tileH, in.y, in.w);
      for (long k = 0; k < columns; ++k) {
        Span c = span(k, xMin, xMax, tileW, in.x, in.z);
        Quad(vh, at + Vector2{c.a, r.a}, at + Vector2{c.b, r.b}, {in.x, in.y}, {c.uvEnd, r.uvEnd}, color);
      }
    }
  if (!sprite.HasBorder()) return;
  // The sides reuse the row spans of the centre, and the bottom and top its column spans, so
  // border seams line up with the tiles. They are drawn without fillCenter too.
  for (long j = 0; j < rows; ++j) {
    Span r = span(j, yMin, yMax, tileH, in.y, in.w);
    Quad(vh, at + Vector2{0, r.a}, at + Vector2{xMin, r.b}, {o.x, in.y}, {in.x, r.uvEnd}, color);
    Quad(vh, at + Vector2{xMax, r.a}, at + Vector2{rect.width, r.b}, {in.z, in.y}, {o.z, r.uvEnd}, color);
  }
  for (long k = 0; k < columns; ++k) {
    Span c = span(k, xMin, xMax, tileW, in.x, in.z);
    Quad(vh, at + Vector2{c.a, 0}, at + Vector2{c.b, yMin}, {in.x, o.y}, {c.uvEnd, in.y}, color);
    Quad(vh, at + Vector2{c.a, yMax}, at + Vector2{c.b, rect.height}, {in.x, in.w}, {c.uvEnd, o.w}, color);
  }
  Quad(vh, at, at + Vector2{xMin, yMin}, {o.x, o.y}, {in.x, in.y}, color);
  Quad(vh, at + Vector2{xMax, 0}, at + Vector2{rect.width, yMin}, {in.z, o.y}, {o.z, in.y}, color);
  Quad(vh, at + Vector2{0, yMax}, at + Vector2{xMin, rect.height}, {o.x, in.w}, {in.x, o.w}, color);
  Quad(vh, at + Vector2{xMax, yMax}, at + Vector2{rect.width, rect.height}, {in.z, in.w}, {o.z, o.w}, color);
}

void Filled(VertexHelper& vh, Rect area, Vector4 uv, FillMethod method, int origin, float amount, bool clockwise,
            Color32 color) {
  amount = Mathf::Clamp01(amount);
  if (amount < 0.001f) return;
  if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
    const bool fromFar = (origin & 1) == 1;
    Vector2 lo{0, 0}, hi{1, 1};
    // References to the one axis that gets cut; the other keeps its full 0 to 1. A horizontal fill
    // of 0.25 from the right sets lo.x to 0.75, leaving the right quarter of both area and
    // texture.
    float& cutLo = method == FillMethod::Horizontal ? lo.x : lo.y;
    float& cutHi = method == FillMethod::Horizontal ? hi.x : hi.y;
    if (fromFar) cutLo = 1 - amount;
    else cutHi = amount;
    UIVertex a = At(lo, area, uv, color), b = At(hi, area, uv, color);
    Quad(vh, a.position.XY(), b.position.XY(), {a.uv0.x, a.uv0.y}, {b.uv0.x, b.uv0.y}, color);
    return;
  }
  // A full fill is the whole rectangle whatever the radial method, so one quad replaces the fan.
  if (amount >= 1) {
    Simple(vh, area, uv, color);
    return;
  }
  const Radial radial = RadialFor(method, origin);
  const float sweep = radial.span * amount;
  // Clockwise starts at the far end of the span and turns back. For Radial90 from origin 0 at
  // 0.75, counter-clockwise covers 0 to 67.5 degrees and clockwise runs from 90 down to 22.5.
  if (clockwise) Wedge(vh, area, uv, radial.center, radial.counterClockwiseStart + radial.span, -sweep, color);
  else Wedge(vh, area, uv, radial.center, radial.counterClockwiseStart, sweep, color);
}

}  // namespace image_mesh

}  // namespace engine
