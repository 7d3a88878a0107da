// Particles on the GL backend: soft spots that lit geometry in front hides
// (depth tested) and that show over geometry behind them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/transform.h"
#include "engine/particles/particle_effect.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/headless_gl.h"

namespace {

using engine::Color32;
using engine::Vector3;

class GlParticlesTest : public render_test::HeadlessGl {};

TEST_F(GlParticlesTest, ASpotBehindACubeIsHiddenByItAndOneInFrontCoversIt) {
  struct Case {
    const char* name;
    float z;         // of the effect; the cube is at 0, the camera at -10
    Color32 centre;  // what the cube's centre shows
  };
  const Case cases[] = {{"behind", 2, {0, 0, 255, 255}}, {"in front", -2, {255, 0, 0, 255}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TestApp local;
    engine::RenderSystem::Current().SetBackend(std::make_unique<engine::GlBackend>(*window));
    engine::Scene& s = local.Load([](engine::Scene&) {});
    auto& camGo = s.CreateObject("Camera");
    camGo.GetTransform().SetPosition({0, 0, -10});
    auto& camera = camGo.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(2);
    camera.SetBackgroundColor(engine::Color::Black());
    engine::RenderSystem::Current().SetAmbientLight(engine::Color::White());
    auto& cube = s.CreateObject("Cube").AddComponent<engine::MeshRenderer>();
    cube.SetPrimitive(engine::PrimitiveType::Cube);
    cube.GetMaterial().SetMainColor({0, 0, 1, 1});
    auto& go = s.CreateObject("Spot");
    go.GetTransform().SetPosition({0, 0, c.z});
    auto& effect = go.AddComponent<engine::ParticleEffect>();
    engine::ParticleEffect::Burst& b = effect.GetBurst();
    b.Count = 1;
    b.MinSpeed = b.MaxSpeed = 0;
    b.GravityModifier = 0;
    b.MinLifetime = b.MaxLifetime = 10;
    b.StartColor = b.EndColor = {1, 0, 0, 1};
    b.StartSize = b.EndSize = 2;
    effect.Play();
    local.Step();
    engine::Image frame = engine::RenderSystem::Current().ReadPixels();
    render_test::ExpectPixel(frame, kWidth / 2, kHeight / 2, c.centre, 3);
    // Beside the cube, inside the spot: red, fading towards its rim; far off: the clear colour.
    const Color32 beside = frame.Pixel(kWidth / 2 + 33, kHeight / 2);  // 0.66 units off centre
    EXPECT_GT(beside.r, 30);
    EXPECT_LT(beside.r, 200);
    EXPECT_EQ(beside.b, 0);
    render_test::ExpectPixel(frame, 2, 2, {0, 0, 0, 255});
  }
}

}  // namespace
