#pragma once
// TweenValue: the one shape every tweened property takes inside a tween
// record, four floats. A float, a Vector2, a Vector3, a Color and a
// Quaternion pack into it, so one record type and one interpolation serve
// them all without templates in the hot loop.
#include "engine/core/math/color.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"

namespace engine {

struct TweenValue {
  float v[4] = {0, 0, 0, 0};
};

// How a property type packs into a TweenValue. Only the types below can be tweened.
template <class T>
struct TweenValueTraits {
  static_assert(sizeof(T) == 0, "a tween animates float, Vector2, Vector3 or Color values");
};

template <>
struct TweenValueTraits<float> {
  static TweenValue Pack(float x) { return {{x, 0, 0, 0}}; }
  static float Unpack(const TweenValue& p) { return p.v[0]; }
};

template <>
struct TweenValueTraits<Vector2> {
  static TweenValue Pack(Vector2 x) { return {{x.x, x.y, 0, 0}}; }
  static Vector2 Unpack(const TweenValue& p) { return {p.v[0], p.v[1]}; }
};

template <>
struct TweenValueTraits<Vector3> {
  static TweenValue Pack(Vector3 x) { return {{x.x, x.y, x.z, 0}}; }
  static Vector3 Unpack(const TweenValue& p) { return {p.v[0], p.v[1], p.v[2]}; }
};

template <>
struct TweenValueTraits<Color> {
  static TweenValue Pack(Color x) { return {{x.r, x.g, x.b, x.a}}; }
  static Color Unpack(const TweenValue& p) { return {p.v[0], p.v[1], p.v[2], p.v[3]}; }
};

template <>
struct TweenValueTraits<Quaternion> {
  static TweenValue Pack(Quaternion x) { return {{x.x, x.y, x.z, x.w}}; }
  static Quaternion Unpack(const TweenValue& p) { return {p.v[0], p.v[1], p.v[2], p.v[3]}; }
};

}  // namespace engine
