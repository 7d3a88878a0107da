// Particle effects: a burst flies under gravity and removes its object the
// frame its last particle dies; templates stay while their copies play and
// clean up; colour and size follow the life; quads face the camera; scene
// files set the burst; steady frames allocate nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/content.h"
#include "engine/content/scene_file.h"
#include "engine/content/type_registry.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/particles_types.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/platform/allocation_counter/allocation_counter.h"
#include "tests/support/engine_types.h"
#include "tests/support/test_app.h"

namespace {

using engine::Color;
using engine::ParticleEffect;
using engine::Vector3;

// Gives each test its own app with an empty scene already loaded, so the objects a test creates
// join a running scene. A test then moves time on only through app.Step(), and checks the effect
// between steps.
class ParticleEffectTest : public ::testing::Test {
 protected:
  // The tilt of 20 and 30 degrees matters: under an unrotated camera, quads fixed in the world's
  // XY plane would pass the facing test as well.
  engine::Camera& MainCamera() {
    auto& go = scene.CreateObject("Camera");
    go.SetTag("MainCamera");
    go.GetTransform().SetPosition({0, 3, -10});
    go.GetTransform().SetRotation(engine::Quaternion::Euler(20, 30, 0));
    return go.AddComponent<engine::Camera>();
  }
  // During play: wakes, and so bursts, at once.
  ParticleEffect& Effect(const char* name, ParticleEffect::Burst burst, Vector3 at = {0, 0, 0}) {
    // The burst arrives by value, so switching PlayOnAwake off leaves the caller's settings alone.
    // Starting the burst is left to the caller, through Play().
    auto& go = scene.CreateObject(name);
    go.GetTransform().SetPosition(at);
    burst.PlayOnAwake = false;
    auto& effect = go.AddComponent<ParticleEffect>();
    effect.GetBurst() = burst;
    return effect;
  }
  // Nothing here orders or limits the values: the edge cases pass a zero count, zero lifetimes and
  // a minimum above the maximum. Fields not set here keep the Burst defaults.
  static ParticleEffect::Burst Lasting(float minLife, float maxLife, int count = 8) {
    ParticleEffect::Burst b;
    b.Count = count;
    b.MinLifetime = minLife;
    b.MaxLifetime = maxLife;
    return b;
  }
  // Must stay declared before the scene: members are initialised in declaration order, and the
  // scene's initialiser calls Load on this app.
  test_support::TestApp app;
  engine::Scene& scene = app.Load([](engine::Scene&) {});
};

TEST_F(ParticleEffectTest, TheObjectRemovesItselfTheFrameItsLastParticleDies) {
  ParticleEffect& effect = Effect("Burst", Lasting(0.25f, 0.5f, 12));
  effect.Play();
  EXPECT_EQ(effect.AliveCount(), 12);
  int lastAlive = 12, frames = 0;
  while (scene.Find("Burst")) {
    // Counts the step about to be taken, so after the break the total includes the step that
    // removed the object. The limit ends the test if the effect never goes.
    ASSERT_LT(++frames, 100) << "the effect never went";
    const int alive = effect.AliveCount();
    app.Step();
    // The object is looked up before the effect is touched again, because the reference is good
    // only while its object exists.
    if (!scene.Find("Burst")) break;
    EXPECT_LE(effect.AliveCount(), alive);
    lastAlive = effect.AliveCount();
    ASSERT_GT(lastAlive, 0) << "no particle left, yet the object stayed a frame";
  }
  // Gone within a frame of the longest lifetime, and not before the shortest.
  const float gone = static_cast<float>(frames) * test_support::TestApp::kFrameTime;
  // At 60 frames a second the bounds come to about 15 frames (0.25 s) and 31 frames (0.5 s and one
  // more).
  EXPECT_GE(gone, 0.25f);
  EXPECT_LE(gone, 0.5f + test_support::TestApp::kFrameTime);
}

TEST_F(ParticleEffectTest, EdgeBurstsAreTakenInTheirStride) {
  struct Case {
    const char* name;
    ParticleEffect::Burst burst;
    int minFrames, maxFrames;  // to go
  };
  ParticleEffect::Burst none = Lasting(1, 1, 0);
  ParticleEffect::Burst instant = Lasting(0, 0, 5);
  ParticleEffect::Burst swapped = Lasting(0.1f, 0.05f, 5);  // min above max: the range is taken either way
  // 0.05 s to 0.1 s: three to six frames of 1/60 s.
  const Case cases[] = {{"no particles: gone after its first frame", none, 1, 1},
                        {"zero lifetime: gone after its first frame", instant, 1, 1},
                        {"lifetimes given the wrong way round", swapped, 3, 6}};
  // The cases share one scene, one after another, so each object carries its case's name and is
  // found by it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Effect(c.name, c.burst).Play();
    int frames = 0;
    // The cap turns an effect that stays for good into a failed maxFrames check instead of an
    // endless loop.
    while (scene.Find(c.name) && frames < 100) {
      app.Step();
      ++frames;
    }
    EXPECT_GE(frames, c.minFrames);
    EXPECT_LE(frames, c.maxFrames);
  }
  // Having no particles is not enough to be removed: an effect that was never started stays, here
  // for 0.5 s, five times its lifetime.
  Effect("Never played", Lasting(0.1f, 0.1f));
  app.Step(30);
  EXPECT_NE(scene.Find("Never played"), nullptr);
}

TEST_F(ParticleEffectTest, CopiesOfAnInactiveTemplateEachBurstAndCleanUpWhileTheTemplateStays) {
  auto& tmpl = scene.CreateObject("Eat");
  engine::Handle<engine::GameObject> kept(tmpl);
  // Switched off before the component is added, so the effect does not wake and PlayOnAwake below
  // starts nothing on the template itself.
  tmpl.SetActive(false);
  auto& effect = tmpl.AddComponent<ParticleEffect>();
  effect.GetBurst() = Lasting(0.2f, 0.3f, 6);
  effect.GetBurst().PlayOnAwake = true;
  app.Step(30);
  EXPECT_EQ(effect.AliveCount(), 0);

  for (float x : {-2.0f, 0.0f, 2.0f}) {
    auto& copy = scene.Instantiate(tmpl, nullptr);
    copy.SetName("Eat copy");
    // Placed before it is activated, because waking starts the burst and the particles start from
    // where the object then stands. No step runs before the check, so the positions match exactly.
    copy.GetTransform().SetPosition({x, 1, 0});
    copy.SetActive(true);
    auto* played = copy.GetComponent<ParticleEffect>();
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->AliveCount(), 6);
    for (const auto& p : played->Particles()) EXPECT_EQ(p.position, Vector3(x, 1, 0));
  }
  app.Step(20);  // 0.33 s: every copy's particles are gone
  // The copies share one name, so finding none means that all three are gone.
  EXPECT_EQ(scene.Find("Eat copy"), nullptr);
  EXPECT_TRUE(kept);
  EXPECT_EQ(effect.AliveCount(), 0);
}

TEST_F(ParticleEffectTest, ParticlesFlyAtTheirStartSpeedUnderGravity) {
  ParticleEffect::Burst b = Lasting(5, 5, 40);
  b.MinSpeed = 2;
  b.MaxSpeed = 3;
  ParticleEffect& effect = Effect("Burst", b, {1, 2, 3});
  effect.Play();
  // A copy, not a reference: the steps below change the effect's own particles, and the checks
  // need the starting velocities.
  std::vector<ParticleEffect::Particle> start = effect.Particles();
  for (const auto& p : start) {
    EXPECT_GE(p.velocity.Magnitude(), 2 - 1e-4f);
    EXPECT_LE(p.velocity.Magnitude(), 3 + 1e-4f);
  }
  const int frames = 30;
  app.Step(frames);
  // Thirty frames make t = 0.5 s, so the vertical speed drops by about 4.9. The height tolerance
  // below is then 9.81 * 0.5 / 60, about 0.08 units.
  const float t = frames * test_support::TestApp::kFrameTime;
  ASSERT_EQ(effect.AliveCount(), 40);  // one lifetime for all: none removed, order kept
  for (std::size_t i = 0; i < start.size(); ++i) {
    const auto& p = effect.Particles()[i];
    // Gravity changes only the vertical speed, by g t; the horizontal flight is straight.
    EXPECT_NEAR(p.velocity.y, start[i].velocity.y - 9.81f * t, 1e-3f);
    EXPECT_NEAR(p.velocity.x, start[i].velocity.x, 1e-5f);
    EXPECT_NEAR(p.position.x, 1 + start[i].velocity.x * t, 1e-3f);
    EXPECT_NEAR(p.position.z, 3 + start[i].velocity.z * t, 1e-3f);
    // Stepped motion lands within one frame's fall of the exact parabola.
    EXPECT_NEAR(p.position.y, 2 + start[i].velocity.y * t - 0.5f * 9.81f * t * t,
                9.81f * t * test_support::TestApp::kFrameTime);
  }
}

TEST_F(ParticleEffectTest, ColourAndSizeGoFromStartToEndOverTheLife) {
  ParticleEffect::Burst b;
  b.StartColor = {1, 0.5f, 0, 1};
  b.EndColor = {0, 0.5f, 1, 0};
  b.StartSize = 0.4f;
  b.EndSize = 0.1f;
  ParticleEffect& effect = Effect("Burst", b);
  struct Case {
    float age, lifetime;
    Color color;
    float size;
  };
  // Age over lifetime sets the blend: 1 of 2 is halfway, so the size is (0.4 + 0.1) / 2 = 0.25. An
  // age past the lifetime, 3 of 2, holds the end values instead of running beyond them.
  const Case cases[] = {
      {0, 2, {1, 0.5f, 0, 1}, 0.4f}, {1, 2, {0.5f, 0.5f, 0.5f, 0.5f}, 0.25f}, {2, 2, {0, 0.5f, 1, 0}, 0.1f},
      {3, 2, {0, 0.5f, 1, 0}, 0.1f}, {0, 0, {0, 0.5f, 1, 0}, 0.1f},  // no life at all reads as its end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("age " + std::to_string(c.age) + " of " + std::to_string(c.lifetime));
    const Color got = effect.ColorAt(c.age, c.lifetime);
    EXPECT_NEAR(got.r, c.color.r, 1e-6f);
    EXPECT_NEAR(got.b, c.color.b, 1e-6f);
    EXPECT_NEAR(got.a, c.color.a, 1e-6f);
    EXPECT_NEAR(effect.SizeAt(c.age, c.lifetime), c.size, 1e-6f);
  }
}

TEST_F(ParticleEffectTest, EachParticleIsAQuadFacingTheCameraAtItsSizeAndColour) {
  auto& camera = MainCamera();
  ParticleEffect::Burst b = Lasting(2, 2, 10);
  ParticleEffect& effect = Effect("Burst", b);
  effect.Play();
  app.Step(10);
  const engine::DrawList& list = engine::RenderSystem::Current().LastFrame();
  // All ten particles go out as one draw item, with four vertices each.
  ASSERT_EQ(list.ItemCount(), 1u);
  ASSERT_EQ(list.Vertices().size(), 40u);
  const Vector3 forward = camera.GetTransform().Forward();
  // Relies on the quads being listed in particle order, so particle i owns vertices 4i to 4i + 3.
  // No step runs after the drawn frame, so ages and positions still match it.
  for (int i = 0; i < 10; ++i) {
    const auto& p = effect.Particles()[static_cast<std::size_t>(i)];
    const float size = effect.SizeAt(p.age, p.lifetime);
    const auto* quad = &list.Vertices()[static_cast<std::size_t>(i) * 4];
    for (int k = 0; k < 4; ++k) {
      // A zero dot product puts the corner in the plane through the particle's centre at right
      // angles to the view direction.
      EXPECT_NEAR(Vector3::Dot(quad[k].position - p.position, forward), 0, 1e-4f);
      // Half the diagonal of a square: at size 0.4 a corner is 0.2 across and 0.2 up from the
      // centre, about 0.283 away.
      EXPECT_NEAR(Vector3::Distance(quad[k].position, p.position), size * std::sqrt(0.5f), 1e-4f);
      EXPECT_EQ(quad[k].color, engine::Color32::From(effect.ColorAt(p.age, p.lifetime)));
    }
  }
}

TEST_F(ParticleEffectTest, SceneFilesSetTheBurstAndSteadyFramesAllocateNothing) {
  engine::TypeRegistry& types = app.App().Get<engine::Content>().Types();
  // Registered before the load, since the scene text names its components by type.
  test_support::RegisterEngineTypes(types);
  engine::RegisterParticlesTypes(types);
  engine::RegisterParticlesTypes(types);  // again: nothing happens
  app.Load([](engine::Scene& s) {
    engine::LoadSceneText(s, "burst.scene.json", R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Sparks", "node": {"position": [0, 0, 5]}, "components": [{"type": "ParticleEffect", "sortingOrder": 2,
        "burst": {"Count": 200, "MinLifetime": 3, "MaxLifetime": 4, "GravityModifier": 0.5,
                  "StartColor": [1, 0, 0, 1], "StartSize": 0.2}}]}]})");
  });
  // Frames run before the counter is read, so allocations made while loading and starting up stay
  // out of the count.
  app.Step(3);
  auto* effect = app.Scene().Find("Sparks")->GetComponent<ParticleEffect>();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->GetBurst().Count, 200);
  EXPECT_EQ(effect->GetBurst().GravityModifier, 0.5f);
  EXPECT_EQ(effect->GetBurst().StartColor, Color(1, 0, 0, 1));
  EXPECT_EQ(effect->SortingOrder(), 2);
  // The file does not mention PlayOnAwake and nothing here calls Play(), so a loaded burst starts
  // by itself.
  EXPECT_EQ(effect->AliveCount(), 200);
  const long before = engine::Allocations();
  // One second on top of the three frames stays well below the shortest lifetime of 3 s, so no
  // particle dies and the count covers 200 live ones throughout.
  app.Step(60);
  EXPECT_EQ(engine::Allocations() - before, 0);
  EXPECT_EQ(effect->AliveCount(), 200);
}

}  // namespace
