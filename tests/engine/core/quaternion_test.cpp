// Quaternion::LookRotation: forward goes where it is asked, up stays as near
// the given up as it can, and the degenerate directions (zero forward, up
// along forward) still give a proper rotation.
#include <gtest/gtest.h>

#include "engine/core/math/quaternion.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(QuaternionTest, LookRotationTurnsForwardAlongTheDirectionAndKeepsUpUpright) {
  // Every octant and axis, including the directions that pick each branch of the matrix conversion.
  const Vector3 directions[] = {{0, 0, 1},   {0, 0, -1}, {1, 0, 0},   {-1, 0, 0},    {3, 0, 4},
                                {-3, 0, -4}, {1, 1, 1},  {-2, -1, 3}, {0.1f, 0, -5}, {5, 0, -0.1f}};
  for (Vector3 d : directions) {
    SCOPED_TRACE(testing::Message() << d.x << ", " << d.y << ", " << d.z);
    const Quaternion q = Quaternion::LookRotation(d, Vector3::Up());
    ExpectNear(q * Vector3::Forward(), d.Normalized(), "forward");
    const Vector3 up = q * Vector3::Up();
    EXPECT_NEAR(Vector3::Dot(up, d.Normalized()), 0, 1e-4f) << "up is perpendicular to forward";
    EXPECT_GE(up.y, 0) << "up points upwards";
    EXPECT_NEAR(Vector3::Dot(q * Vector3::Right(), Vector3::Up()), 0, 1e-4f) << "no roll: right stays level";
  }
  EXPECT_NEAR(Quaternion::Angle(Quaternion::LookRotation({0, 0, 1}), Quaternion::Identity()), 0, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::LookRotation({1, 0, 0}), Quaternion::Euler(0, 90, 0)), 0, 1e-3f);
}

TEST(QuaternionTest, LookRotationOfDegenerateDirections) {
  EXPECT_NEAR(Quaternion::Angle(Quaternion::LookRotation({0, 0, 0}), Quaternion::Identity()), 0, 1e-3f);
  // Up along forward: some up perpendicular to it, forward still exact.
  for (Vector3 d : {Vector3{0, 1, 0}, Vector3{0, -2, 0}}) {
    const Quaternion q = Quaternion::LookRotation(d, Vector3::Up());
    ExpectNear(q * Vector3::Forward(), d.Normalized(), "forward");
    EXPECT_NEAR(Vector3::Dot(q * Vector3::Up(), d.Normalized()), 0, 1e-4f);
    EXPECT_NEAR((q * Vector3::Up()).Magnitude(), 1, 1e-4f);
  }
}

}  // namespace
