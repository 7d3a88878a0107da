#pragma once
// A unit quaternion for node rotations, with Euler angles in degrees applied
// z, then x, then y (the usual order for a y-up world).
#include <cmath>

#include "engine/core/math/mathf.h"
#include "engine/core/math/vector3.h"

namespace engine {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

  static Quaternion AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
  }

  static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) * AngleAxis(zDeg, Vector3::Forward());
  }
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }

  // The rotation that turns forward (+z) along `forward` and up (+y) as near
  // `up` as a direction perpendicular to `forward` can be. A zero `forward`
  // gives the identity; an `up` along `forward` is replaced by another axis.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up()) {
    if (forward.SqrMagnitude() < 1e-12f) return Identity();
    Vector3 f = forward.Normalized();
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-12f) r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3::Right() : Vector3::Up(), f);
    r = r.Normalized();
    Vector3 u = Vector3::Cross(f, r);
    // The matrix whose columns are r, u, f, as a quaternion.
    float trace = r.x + u.y + f.z;
    Quaternion q;
    if (trace > 0) {
      float s = std::sqrt(trace + 1) * 2;
      q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
      float s = std::sqrt(1 + r.x - u.y - f.z) * 2;
      q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
      float s = std::sqrt(1 + u.y - r.x - f.z) * 2;
      q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
      float s = std::sqrt(1 + f.z - r.x - u.y) * 2;
      q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.Normalized();
  }

  constexpr Quaternion operator*(Quaternion q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }

  constexpr Vector3 operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }

  constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }

  Quaternion Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    return m > 1e-9f ? Quaternion{x / m, y / m, z / m, w / m} : Identity();
  }

  // Euler angles in degrees, each in [0, 360), matching Euler().
  Vector3 EulerAngles() const {
    // Rotation matrix entries of this quaternion.
    float m12 = 2 * (y * z - w * x);
    float sinX = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey, ez;
    if (std::fabs(sinX) < 0.99999f) {
      ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
      ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
    } else {
      ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
      ez = 0;
    }
    auto wrap = [](float rad) {
      float d = std::fmod(rad * Mathf::Rad2Deg, 360.0f);
      return d < 0 ? d + 360.0f : d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
  }

  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Angle(Quaternion a, Quaternion b) {
    float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
    return 2.0f * std::acos(d) * Mathf::Rad2Deg;
  }
  static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    if (d < 0) {
      b = {-b.x, -b.y, -b.z, -b.w};
      d = -d;
    }
    if (d > 0.9995f) {
      return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
          .Normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  }
};

}  // namespace engine
