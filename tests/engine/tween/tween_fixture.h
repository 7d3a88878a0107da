#pragma once
// A test app with one scene for tween tests, stepped with a frame time that
// binary floats hold exactly, so elapsed times add up without rounding and
// values at given times can be compared closely.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "tests/support/test_app.h"

namespace tween_test {

inline constexpr float kDt = 1.0f / 64.0f;

// A component with properties of every kind a tween animates, and the
// one-line shortcuts a module writes for them.
class Glow : public engine::Component {
 public:
  float Intensity = 0;
  engine::Vector2 Offset{};
  engine::Color Tint = engine::Color::White();
};

inline engine::Tween FadeIntensity(Glow& g, float to, float seconds) {
  return engine::Tweens::To(
      g, [](Glow& x) { return x.Intensity; }, [](Glow& x, float v) { x.Intensity = v; }, to, seconds);
}
inline engine::Tween ShiftOffset(Glow& g, engine::Vector2 to, float seconds) {
  return engine::Tweens::To(
      g, [](Glow& x) { return x.Offset; }, [](Glow& x, engine::Vector2 v) { x.Offset = v; }, to, seconds);
}
inline engine::Tween TintTo(Glow& g, engine::Color to, float seconds) {
  return engine::Tweens::To(
      g, [](Glow& x) { return x.Tint; }, [](Glow& x, engine::Color c) { x.Tint = c; }, to, seconds);
}

class TweenFixture : public ::testing::Test {
 protected:
  TweenFixture() {
    app.Load([](engine::Scene&) {});
  }

  engine::Transform& NewNode(std::string name = "Node") {
    return app.Scene().CreateObject(std::move(name)).GetTransform();
  }
  // Steps frames until `seconds` of game time have passed.
  void Play(float seconds) { app.Step(static_cast<int>(seconds / kDt + 0.5f), kDt); }
  std::size_t Running() { return engine::TweenManager::Current().ActiveCount(); }

  test_support::TestApp app;
};

inline void ExpectUniform(engine::Vector3 v, float expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(v.x, expected, tolerance);
  EXPECT_NEAR(v.y, expected, tolerance);
  EXPECT_NEAR(v.z, expected, tolerance);
}

}  // namespace tween_test
