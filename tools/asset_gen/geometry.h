#pragma once
// Signed distances (in pixels, negative inside) for the shapes the sprite
// recipes are made of, and the coverage rule that turns a distance into a
// clean anti-aliased edge. Everything is plain float arithmetic so the same
// recipe gives the same pixels on every run.
#include <algorithm>
#include <cmath>
#include <span>

namespace AssetTools {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }

inline float Circle(Vec2 p, Vec2 centre, float radius) { return Length(p - centre) - radius; }

// A box of the given half size whose corners are rounded by `radius`.
inline float RoundedBox(Vec2 p, Vec2 centre, Vec2 halfSize, float radius) {
  const Vec2 q{std::abs(p.x - centre.x) - halfSize.x + radius, std::abs(p.y - centre.y) - halfSize.y + radius};
  const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// The same box given by its edges, which is how the recipes lay frames out.
inline float RoundedRect(Vec2 p, float left, float bottom, float right, float top, float radius) {
  return RoundedBox(p, {(left + right) * 0.5f, (bottom + top) * 0.5f}, {(right - left) * 0.5f, (top - bottom) * 0.5f},
                    radius);
}

// A stroke of half width `halfWidth` along the segment a-b, with round caps.
inline float Capsule(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
  const Vec2 pa = p - a;
  const Vec2 ba = b - a;
  const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
  return Length(pa - ba * h) - halfWidth;
}

// Any simple polygon, corners in either winding order.
inline float Polygon(Vec2 p, std::span<const Vec2> corners) {
  float d = Dot(p - corners[0], p - corners[0]);
  float sign = 1.0f;
  for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i, ++i) {
    const Vec2 e = corners[j] - corners[i];
    const Vec2 w = p - corners[i];
    const Vec2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
    d = std::min(d, Dot(b, b));
    const bool c1 = p.y >= corners[i].y;
    const bool c2 = p.y < corners[j].y;
    const bool c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(d);
}

// The outline of a shape as a band of half width `halfWidth` around its edge.
inline float Outline(float d, float halfWidth) { return std::abs(d) - halfWidth; }
inline float Subtract(float d, float cut) { return std::max(d, -cut); }
inline float Intersect(float a, float b) { return std::max(a, b); }
inline float Union(float a, float b) { return std::min(a, b); }

// Union that blends the two shapes over a radius `k`, for organic joins.
inline float SmoothUnion(float a, float b, float k) {
  const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return b + (a - b) * h - k * h * (1.0f - h);
}

// Pixel coverage of a shape with distance d at the pixel centre: a one pixel
// wide ramp across the edge, which is what a box filter of the edge gives.
inline float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// A soft-edged coverage for shadows and glows: fades over `softness` pixels.
inline float SoftCoverage(float d, float softness) {
  const float t = std::clamp(0.5f - d / (2.0f * softness), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

inline float Mix(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace AssetTools
