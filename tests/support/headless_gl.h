#pragma once
// A test fixture that draws with the GL backend into a headless frame: one
// offscreen window (and GL context) per test suite, a fresh test app per
// test with the GL backend installed, and helpers to place cameras and read
// the frame back.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl_backend.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "tests/support/render_test_support.h"
#include "tests/support/test_app.h"

namespace render_test {

class HeadlessGl : public ::testing::Test {
 protected:
  static constexpr int kWidth = 120;
  static constexpr int kHeight = 200;

  static void SetUpTestSuite() { window = new engine::Window({.size = {kWidth, kHeight}, .headless = true}); }
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
  }

  void SetUp() override {
    window->MakeCurrent();
    engine::RenderSystem::Current().SetBackend(std::make_unique<engine::GlBackend>(*window));
  }

  // An orthographic camera at z = -10 looking along +z, `halfHeight` world units above and below the centre.
  engine::Camera& OrthoCamera(float halfHeight, engine::Color background = engine::Color::Black()) {
    auto& go = scene.CreateObject("Camera");
    go.SetTag("MainCamera");
    go.GetTransform().SetPosition({0, 0, -10});
    auto& camera = go.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(halfHeight);
    camera.SetBackgroundColor(background);
    return camera;
  }

  // Draws one frame and reads it back.
  engine::Image Frame() {
    app.Step();
    return engine::RenderSystem::Current().ReadPixels();
  }

  inline static engine::Window* window = nullptr;
  test_support::TestApp app;
  engine::Scene& scene = app.Load([](engine::Scene&) {});
};

}  // namespace render_test
