// What a frame draws, without GL: the draw list's sorting and batching, and
// the render system's passes, cameras, culling and registration.
#include <gtest/gtest.h>

#include <functional>

#include <array>
#include <cmath>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/content/scene_file.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_backend.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/engine_types.h"
#include "tests/support/test_app.h"

namespace {

using engine::Color;
using engine::DrawList;
using engine::DrawSettings;
using engine::Material;
using engine::Shader;
using engine::Vertex;

// The sources are never compiled here, as no GL is involved. No render state is given, and a
// material with this default state counts as see-through: the mesh grouping test relies on it to
// hold its place between opaque draws.
std::shared_ptr<Shader> PlainShader() {
  return std::make_shared<Shader>("Test/Plain", "#version 300 es\nvoid main() {}\n",
                                  "#version 300 es\nvoid main() {}\n");
}

// One triangle whose first vertex carries `tag` in its x, so the drawing order can be read back.
void AddTagged(DrawList& list, float tag, const DrawSettings& settings) {
  // The indices count from 0 within the triangle; the list shifts them to where the vertices land
  // in its own stream, which is what lets DrawnTags look them up again.
  const std::array<Vertex, 3> v{{{{tag, 0, 0}}, {{tag, 1, 0}}, {{tag, 2, 0}}}};
  const std::array<std::uint32_t, 3> i{0, 1, 2};
  list.Add(v, i, settings);
}

// Takes the first index of each triangle and follows it to its vertex, so the result is the
// drawing order and not the order in which the vertices are stored. It fits lists of flat
// triangles: lit indices count in another stream.
std::vector<float> DrawnTags(const DrawList& list) {
  std::vector<float> tags;
  for (std::size_t k = 0; k < list.Indices().size(); k += 3)
    tags.push_back(list.Vertices()[list.Indices()[k]].position.x);
  return tags;
}

TEST(DrawListTest, PassesSortBySortingOrderThenFarthestFirstThenSubmission) {
  Material m(PlainShader());
  DrawList list;
  list.BeginPass({});
  // The last two settings are the sorting order and the depth; a larger depth is farther away.
  AddTagged(list, 1, {&m, nullptr, 5, 0});
  AddTagged(list, 2, {&m, nullptr, -1, 0});
  AddTagged(list, 3, {&m, nullptr, 5, 10});
  AddTagged(list, 4, {&m, nullptr, 5, 0});
  list.BeginPass({});
  AddTagged(list, 5, {&m, nullptr, -9, 0});
  list.Finish();
  // Within the first pass 2 has the lowest order. Of the three with order 5, tag 3 is farthest at
  // depth 10, and 1 and 4 tie and stay as submitted. Tag 5 has the lowest order of them all, yet
  // comes last because passes are not mixed.
  EXPECT_EQ(DrawnTags(list), (std::vector<float>{2, 3, 1, 4, 5}));
  ASSERT_EQ(list.Passes().size(), 2u);
  EXPECT_EQ(list.Passes()[0].itemCount, 4u);
  EXPECT_EQ(list.Passes()[1].itemCount, 1u);
}

// Frames that submit items of the same keys keep the last order; any change of key or of pass sizes sorts again.
TEST(DrawListTest, LaterFramesSortAgainWhenAKeyOrAPassSizeChanges) {
  Material a(PlainShader()), b(PlainShader());
  DrawList list;
  struct Submission {
    float tag;
    int order;
    float depth;
    const Material* material;
    int pass;
  };
  // One list serves all the calls, so each frame meets whatever order the list kept from the one
  // before. That is what the test is about; a fresh list per call would check nothing of it.
  auto frame = [&](std::vector<Submission> items) {
    list.Clear();
    int pass = -1;
    for (const Submission& s : items) {
      // Opens passes until the item's own is the current one, starting from none at -1. Items must
      // therefore be listed with their pass numbers rising.
      for (; pass < s.pass; ++pass) list.BeginPass({});
      AddTagged(list, s.tag, {s.material, nullptr, s.order, s.depth});
    }
    list.Finish();
    return DrawnTags(list);
  };
  EXPECT_EQ(frame({{1, 1, 0, &a, 0}, {2, 0, 0, &a, 0}, {3, 1, 0, &a, 0}}), (std::vector<float>{2, 1, 3}));
  // Same keys, other materials: the order holds and the batches follow the new materials.
  EXPECT_EQ(frame({{1, 1, 0, &b, 0}, {2, 0, 0, &a, 0}, {3, 1, 0, &b, 0}}), (std::vector<float>{2, 1, 3}));
  // Drawn as 2, 1, 3 the materials read a, b, b, so the last two triangles join in one batch of 6
  // indices.
  ASSERT_EQ(list.Batches().size(), 2u);
  EXPECT_EQ(list.Batches()[1].material, &b);
  EXPECT_EQ(list.Batches()[1].indexCount, 6u);
  // A depth changes.
  EXPECT_EQ(frame({{1, 1, 0, &a, 0}, {2, 0, 0, &a, 0}, {3, 1, 5, &a, 0}}), (std::vector<float>{2, 3, 1}));
  // The same keys split across two passes.
  EXPECT_EQ(frame({{1, 1, 0, &a, 0}, {2, 0, 0, &a, 0}, {3, 1, 5, &a, 1}}), (std::vector<float>{2, 1, 3}));
  // One item fewer.
  EXPECT_EQ(frame({{1, 1, 0, &a, 0}, {2, 0, 0, &a, 0}}), (std::vector<float>{2, 1}));
  // Submitted in drawing order, drawn as appended; out of order again; back in order, twice.
  for (const std::vector<float>& expected : {std::vector<float>{1, 2, 3}, {2, 1, 3}, {1, 2, 3}, {1, 2, 3}}) {
    // Swaps the sorting orders of 1 and 2 to get the expected order, while item 3 stays alone in
    // the second pass. The lists go from sorted to unsorted and back, so an order kept from the
    // unsorted frame must not leak into the sorted ones.
    const bool inOrder = expected.front() == 1;
    EXPECT_EQ(frame({{1, inOrder ? 0 : 1, 0, &a, 0}, {2, inOrder ? 1 : 0, 0, &a, 0}, {3, 2, 0, &b, 1}}), expected);
    ASSERT_EQ(list.Batches().size(), 2u);
    // The first pass has two triangles of one material in either order, so the second pass's batch
    // starts at index 6.
    EXPECT_EQ(list.Batches()[1].firstIndex, 6u);
    EXPECT_EQ(list.Batches()[1].material, &b);
  }
}

TEST(DrawListTest, NeighboursWithOneMaterialAndTextureShareABatchButNeverAcrossPasses) {
  Material a(PlainShader()), b(PlainShader());
  auto texture = engine::Texture::Solid(engine::Color32::White());
  DrawList list;
  list.BeginPass({});
  AddTagged(list, 1, {&a, nullptr, 0, 0});
  AddTagged(list, 2, {&a, nullptr, 0, 0});
  AddTagged(list, 3, {&a, texture.get(), 0, 0});
  AddTagged(list, 4, {&b, texture.get(), 0, 0});
  // Has the same material and texture as 1 and 2, but its sorting order puts it after 3 and 4.
  // Batches join neighbours, so it gets one of its own.
  AddTagged(list, 5, {&a, nullptr, 1, 0});
  list.BeginPass({});
  AddTagged(list, 6, {&a, nullptr, 1, 0});
  list.Finish();
  const auto& batches = list.Batches();
  // The batches are 1 with 2, then 3, 4, 5 and 6. Tags 5 and 6 are neighbours with equal settings,
  // and the pass boundary alone keeps them apart.
  ASSERT_EQ(batches.size(), 5u);
  EXPECT_EQ(batches[0].indexCount, 6u);  // 1 and 2
  EXPECT_EQ(batches[1].mainTexture, texture.get());
  EXPECT_EQ(batches[2].material, &b);
  EXPECT_EQ(list.Passes()[0].batchCount, 4u);
  EXPECT_EQ(list.Passes()[1].firstBatch, 4u);
  // Five triangles come before it, 15 indices. The count runs on through the passes and does not
  // start again in each.
  EXPECT_EQ(batches[4].firstIndex, 15u);
}

TEST(DrawListTest, AddingTakesPositionsIntoThePassSpaceAndChecksItsInput) {
  Material m(PlainShader());
  DrawList list;
  const std::array<Vertex, 3> v{{{{1, 0, 0}}, {{0, 1, 0}}, {{0, 0, 1}}}};
  const std::array<std::uint32_t, 3> i{0, 1, 2};
  // No pass has been begun yet, so there is nowhere to put the triangle.
  EXPECT_THROW(list.Add(v, i, {&m}), std::logic_error);
  list.BeginPass({});
  EXPECT_THROW(list.Add(v, i, {nullptr}), std::invalid_argument);
  list.Add(v, i, engine::Matrix4x4::TRS({10, 20, 30}, {}, {2, 2, 2}), {&m});
  list.Finish();
  // Scaled, then moved: 1 * 2 + 10 = 12. Finding this vertex at index 0 also shows that the two
  // refused calls left nothing in the list.
  EXPECT_EQ(list.Vertices()[0].position, engine::Vector3(12, 20, 30));
  EXPECT_EQ(list.Vertices()[2].position, engine::Vector3(10, 20, 32));
}

TEST(DrawListTest, LitGeometryTakesNormalsThroughTheInverseTransposeAndBatchesApartFromFlat) {
  Material m(PlainShader());
  DrawList list;
  list.BeginPass({});
  // A slope whose normal leans 45 degrees; squashing y by 2 must tilt the normal towards y, not away.
  const std::array<Vertex, 3> v{{{{0, 0, 0}}, {{1, 1, 0}}, {{0, 0, 1}}}};
  const float s = std::sqrt(0.5f);
  const std::array<engine::Vector3, 3> n{{{-s, s, 0}, {-s, s, 0}, {-s, s, 0}}};
  const std::array<std::uint32_t, 3> i{0, 1, 2};
  // There must be one normal for each vertex; two for three vertices are refused.
  EXPECT_THROW(list.AddLit(v, std::span(n).first(2), i, {}, {&m}), std::invalid_argument);
  // The inverse transpose of a scale divides by it, so the normal's y is doubled: (-s, s, 0)
  // becomes (-s, 2s, 0), which has the direction (-1, 2, 0). Scaling it like a position would give
  // (-2, 1, 0), leaning the wrong way.
  list.AddLit(v, n, i, engine::Matrix4x4::TRS({5, 0, 0}, {}, {1, 0.5f, 1}), {&m});
  list.Add(v, i, {&m});
  list.AddLit(v, n, i, {}, {&m});
  list.AddLit(v, n, i, {}, {&m});
  list.Finish();
  // Three lit triangles make 9 vertices. The flat one goes to the other vertex stream and is not
  // counted.
  ASSERT_EQ(list.LitVertices().size(), 9u);
  EXPECT_EQ(list.LitVertices()[1].position, engine::Vector3(6, 0.5f, 0));
  const engine::Vector3 tilted = list.LitVertices()[0].normal;
  const engine::Vector3 expected = engine::Vector3{-1, 2, 0}.Normalized();
  EXPECT_NEAR(tilted.x, expected.x, 1e-5f);
  EXPECT_NEAR(tilted.y, expected.y, 1e-5f);
  EXPECT_NEAR(tilted.z, 0, 1e-5f);
  // lit, flat, then two lit neighbours that join.
  ASSERT_EQ(list.Batches().size(), 3u);
  EXPECT_TRUE(list.Batches()[0].lit);
  EXPECT_FALSE(list.Batches()[1].lit);
  EXPECT_TRUE(list.Batches()[2].lit);
  EXPECT_EQ(list.Batches()[2].indexCount, 6u);
  // Lit indices count in the lit stream: the last triangle names lit vertices 6 to 8.
  EXPECT_EQ(list.Indices()[list.Batches()[2].firstIndex + 3], 6u);
}

// Mesh grouping goes by the mesh object. A test that wants copies drawn together calls this once
// and hands the same pointer to each.
std::shared_ptr<engine::Mesh> LitCube() { return engine::primitive_mesh::Create(engine::PrimitiveType::Cube); }

TEST(DrawListTest, AMeshCopyIsPlacedWhereItStandsWithNormalsTurnedByTheInverseTranspose) {
  // The slope of the lit test above: squashing y by 2 tilts its normal towards y.
  const float s = std::sqrt(0.5f);
  const engine::MeshInstance squashed = engine::MeshInstance::Of(engine::Matrix4x4::TRS({5, 0, 0}, {}, {1, 0.5f, 1}));
  // Multiplies the normal by a matrix held as three columns, the images of the x, y and z axes.
  // The result is normalised because a scale changes its length.
  const auto turn = [](const engine::MeshInstance& at, engine::Vector3 n) {
    return (at.normalToWorld[0] * n.x + at.normalToWorld[1] * n.y + at.normalToWorld[2] * n.z).Normalized();
  };
  const engine::Vector3 tilted = turn(squashed, {-s, s, 0});
  const engine::Vector3 expected = engine::Vector3{-1, 2, 0}.Normalized();
  EXPECT_NEAR(tilted.x, expected.x, 1e-5f);
  EXPECT_NEAR(tilted.y, expected.y, 1e-5f);
  EXPECT_EQ(squashed.toWorld.MultiplyPoint({1, 1, 0}), engine::Vector3(6, 0.5f, 0));
  // A mirrored node turns its normals round with it; a flattened one keeps them as they are.
  EXPECT_NEAR(turn(engine::MeshInstance::Of(engine::Matrix4x4::TRS({}, {}, {-1, 1, 1})), {1, 0, 0}).x, -1, 1e-6f);
  // A scale of 0 has no inverse, so the usual way to the normals is closed; they must come out
  // unchanged rather than as infinities or NaN.
  EXPECT_EQ(turn(engine::MeshInstance::Of(engine::Matrix4x4::TRS({}, {}, {1, 0, 1})), {0, 1, 0}),
            engine::Vector3(0, 1, 0));
}

TEST(DrawListTest, NeighbouringOpaqueMeshesGroupByMaterialAndMeshWhileOthersKeepTheirPlace) {
  // Blending is off in this state, which makes the material opaque. Opaque draws may be regrouped
  // out of their depth order, as the depth test settles what is in front; see-through ones may
  // not.
  auto opaque = std::make_shared<Shader>("Test/Opaque", "#version 300 es\nvoid main() {}\n",
                                         "#version 300 es\nvoid main() {}\n",
                                         engine::RenderState{engine::BlendMode::Off, engine::CullMode::Back, true});
  Material a(opaque), b(opaque), seeThrough(PlainShader());
  const auto cube = LitCube();
  const auto ball = engine::primitive_mesh::Create(engine::PrimitiveType::Sphere);
  DrawList list;
  list.BeginPass({});
  // The x of the placement serves as the copy's tag, read back from its matrix at the end.
  const auto at = [](float x) { return engine::MeshInstance::Of(engine::Matrix4x4::TRS({x, 0, 0}, {}, {1, 1, 1})); };
  // Farther first: a cube, b cube, a ball, a cube; then a see-through triangle; then an a cube nearest.
  list.AddMesh(*cube, at(1), {&a, nullptr, 0, 6});
  list.AddMesh(*cube, at(2), {&b, nullptr, 0, 5});
  list.AddMesh(*ball, at(3), {&a, nullptr, 0, 4});
  list.AddMesh(*cube, at(4), {&a, nullptr, 0, 3});
  AddTagged(list, 5, {&seeThrough, nullptr, 0, 2});
  list.AddMesh(*cube, at(6), {&a, nullptr, 0, 1});
  list.Finish();

  const auto& batches = list.Batches();
  ASSERT_EQ(batches.size(), 4u);
  // The first run: a's cubes in one instanced call, a's ball, then b's cube.
  EXPECT_EQ(batches[0].material, &a);
  // The a cubes at depths 6 and 3 come together although b's cube at 5 was submitted between them.
  // The ball has the same material but another mesh: same batch, a call of its own.
  ASSERT_EQ(batches[0].meshCallCount, 2u);
  const auto calls = list.MeshCalls(batches[0]);
  EXPECT_EQ(calls[0].mesh, cube.get());
  EXPECT_EQ(calls[0].instanceCount, 2u);
  EXPECT_EQ(calls[1].mesh, ball.get());
  EXPECT_EQ(batches[1].material, &b);
  EXPECT_EQ(batches[1].meshCallCount, 1u);
  // The see-through triangle stays between the runs, and the nearest cube after it.
  EXPECT_FALSE(batches[2].DrawsMeshes());
  // A flat batch is read through its first index, and the x found there is the tag given to the
  // triangle.
  EXPECT_EQ(list.Vertices()[list.Indices()[batches[2].firstIndex]].position.x, 5);
  // This cube matches those of the first batch but is not moved back to them: the see-through
  // triangle must be drawn over what lies behind it and before what is nearer.
  EXPECT_EQ(batches[3].material, &a);
  // Each copy keeps its own placement.
  std::vector<float> placed;
  // Walks the calls in drawing order and the copies within each. Element 12 of the matrix is the x
  // of its translation, so the tags come out as 1 and 4 for a's cubes, 3 for the ball, 2 for b's
  // cube and 6 for the last.
  for (const engine::MeshDrawCall& call : list.MeshCalls())
    for (std::uint32_t i = 0; i < call.instanceCount; ++i)
      placed.push_back(list.Instances()[call.firstInstance + i].toWorld.m[12]);
  EXPECT_EQ(placed, (std::vector<float>{1, 4, 3, 2, 6}));
  // Counts the vertices of each copy drawn, four cubes and a ball, even though copies share one
  // mesh.
  EXPECT_EQ(list.LitVertexCount(), 4u * static_cast<std::size_t>(cube->VertexCount()) +
                                       static_cast<std::size_t>(ball->VertexCount()));

  // A mesh without normals has nothing to light.
  const auto flat = std::make_shared<engine::Mesh>();
  EXPECT_THROW(list.AddMesh(*flat, at(0), {&a}), std::invalid_argument);
}

// Runs whole frames of an app on the null backend and reads back the list each one leaves. The
// scene starts empty, without even a camera, so a test sees just what it adds.
class RenderSystemTest : public ::testing::Test {
 protected:
  // Looks along z from -10 with the default size of 5, so the view is 10 units high and 5.625 wide
  // around the origin. The depth given is the camera's place in the order of passes, not a
  // distance.
  engine::Camera& MakeCamera(const char* name, float depth) {
    auto& go = scene.CreateObject(name);
    go.GetTransform().SetPosition({0, 0, -10});
    auto& c = go.AddComponent<engine::Camera>();
    c.SetOrthographic(true);
    c.SetDepth(depth);
    return c;
  }
  // The sprites share the fixture's texture and the default material, so they batch together until
  // a test gives one something else. At the default scale of 100 pixels to a unit each is a quad
  // 0.01 wide.
  engine::SpriteRenderer& MakeSprite(const char* name) {
    engine::SpriteSettings s;
    s.rect = {0, 0, 1, 1};
    auto& r = scene.CreateObject(name).AddComponent<engine::SpriteRenderer>();
    r.SetSprite(std::make_shared<engine::Sprite>(texture, s));
    return r;
  }
  // Hands out a reference to the render system's list, not a copy. Check or copy what a frame drew
  // before asking for the next one.
  const DrawList& Frame() {
    app.Step();
    return engine::RenderSystem::Current().LastFrame();
  }
  test_support::TestApp app;
  engine::Scene& scene = app.Load([](engine::Scene&) {});
  std::shared_ptr<engine::Texture> texture = engine::Texture::Solid(engine::Color32::White());
};

TEST_F(RenderSystemTest, EveryEnabledCameraGetsAPassInDepthOrderAndTheOverlayComesLast) {
  // Made before the early one, so the passes come out right just when the cameras' depth orders
  // them and not their age.
  auto& late = MakeCamera("Late", 3);
  auto& early = MakeCamera("Early", -1);
  early.SetBackgroundColor({1, 0, 0, 1});
  // Clears depth but not colour, so this camera draws over what the early one left on the screen.
  late.SetClearFlags(engine::CameraClearFlags::Depth);
  MakeSprite("Sprite");
  const DrawList& list = Frame();
  ASSERT_EQ(list.Passes().size(), 3u);
  EXPECT_TRUE(list.Passes()[0].settings.clearColor);
  EXPECT_EQ(list.Passes()[0].settings.clearColorValue, engine::Color(1, 0, 0, 1));
  EXPECT_FALSE(list.Passes()[1].settings.clearColor);
  EXPECT_TRUE(list.Passes()[1].settings.clearDepth);
  EXPECT_FALSE(list.Passes()[2].settings.clearColor);  // the overlay clears nothing when cameras drew
  // The one sprite is submitted once for each camera. It is not part of the overlay pass, which is
  // there even when empty.
  EXPECT_EQ(list.Passes()[0].itemCount, 1u);
  EXPECT_EQ(list.Passes()[1].itemCount, 1u);
  EXPECT_EQ(list.Passes()[2].itemCount, 0u);

  scene.Destroy(early.GetGameObject());
  // Disabling counts at once while destroying waits for the end of the frame, so the next frame
  // has the early camera's pass and the overlay's.
  late.SetEnabled(false);
  EXPECT_EQ(Frame().Passes().size(), 2u);  // a destroyed camera still draws the frame that asked
  const DrawList& none = Frame();
  ASSERT_EQ(none.Passes().size(), 1u);
  EXPECT_TRUE(none.Passes()[0].settings.clearColor);  // nothing else clears the frame
  // With no camera to go by, the overlay covers the whole screen.
  EXPECT_EQ(none.Passes()[0].settings.viewport, (engine::PixelRect{0, 0, 1080, 1920}));
}

TEST_F(RenderSystemTest, RenderersDrawWhileEnabledActiveAliveAndOnAVisibleLayer) {
  auto& camera = MakeCamera("Camera", 0);
  auto& a = MakeSprite("A");
  auto& b = MakeSprite("B");
  EXPECT_EQ(Frame().ItemCount(), 2u);
  a.SetEnabled(false);
  EXPECT_EQ(Frame().ItemCount(), 1u);
  a.SetEnabled(true);
  b.GetGameObject().SetActive(false);
  EXPECT_EQ(Frame().ItemCount(), 1u);
  b.GetGameObject().SetActive(true);
  b.GetGameObject().SetLayer(5);
  // Bit n of the mask stands for layer n. Clearing bit 5 hides b on layer 5 and leaves a, on
  // another layer, drawn.
  camera.SetCullingMask(~(1u << 5));
  EXPECT_EQ(Frame().ItemCount(), 1u);
  camera.SetCullingMask(~0u);
  scene.Destroy(a.GetGameObject());
  EXPECT_EQ(Frame().ItemCount(), 2u);  // gone at the end of the frame that asked
  EXPECT_EQ(Frame().ItemCount(), 1u);
  // A renderer without a sprite stays enabled but submits nothing.
  b.SetSprite(nullptr);
  EXPECT_EQ(Frame().ItemCount(), 0u);
}

TEST_F(RenderSystemTest, MeshesOutsideTheCamerasViewAreNotDrawnAndOnesThatMoveInAre) {
  auto& camera = MakeCamera("Camera", 0);  // orthographic, size 5, at z = -10 looking along z
  const auto cube = LitCube();
  struct Case {
    const char* name;
    engine::Vector3 at, scale;
    bool seen;
  };
  // The view reaches 5 units up and 2.8125 to each side, and a cube half a unit from its centre.
  // At y = 5.4 its lower edge is at 4.9 and shows; at 6 it is at 5.5 and does not. The long one
  // spans -30 - 35 = -65 to -30 + 35 = 5, so it crosses the view although its centre is far
  // outside.
  const Case cases[] = {
      {"in the middle", {0, 0, 0}, {1, 1, 1}, true},
      {"just past the top edge, reaching in", {0, 5.4f, 0}, {1, 1, 1}, true},
      {"above the view", {0, 6, 0}, {1, 1, 1}, false},
      {"behind the camera", {0, 0, -12}, {1, 1, 1}, false},
      {"far off to the side but long enough to cross it", {-30, 0, 0}, {70, 1, 1}, true},
      {"past the far plane", {0, 0, 1000}, {1, 1, 1}, false},
  };
  std::vector<engine::MeshRenderer*> renderers;
  for (const Case& c : cases) {
    auto& go = scene.CreateObject(c.name);
    go.GetTransform().SetPosition(c.at);
    go.GetTransform().SetLocalScale(c.scale);
    auto& r = go.AddComponent<engine::MeshRenderer>();
    r.SetMesh(cube);
    renderers.push_back(&r);
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    // One renderer is on at a time, so the count is the answer for this case alone.
    for (std::size_t j = 0; j < std::size(cases); ++j) renderers[j]->SetEnabled(i == j);
    EXPECT_EQ(Frame().ItemCount(), cases[i].seen ? 1u : 0u);
  }
  // The one above the view moves down into it; the camera turns away from the one in the middle.
  for (auto* r : renderers) r->SetEnabled(true);
  renderers[2]->GetTransform().SetPosition({0, 4, 0});
  // Seen are the one in the middle, the one at the top edge, the one just moved in and the long
  // one; those behind the camera and past the far plane stay out.
  EXPECT_EQ(Frame().ItemCount(), 4u);
  camera.GetTransform().SetRotation(engine::Quaternion::Euler(0, 180, 0));
  EXPECT_EQ(Frame().ItemCount(), 1u);  // only the one behind it, now before it
  // The cast holds because this test leaves the backend the app came with in place.
  auto& backend = static_cast<engine::NullBackend&>(engine::RenderSystem::Current().Backend());
  EXPECT_EQ(backend.LastInstanceCount(), 1u);
  EXPECT_EQ(backend.LastDrawCallCount(), 1u);
}

TEST_F(RenderSystemTest, RenderersOfOnePrimitiveShareItsMeshAndDrawAsInstancesOfIt) {
  MakeCamera("Camera", 0);
  std::vector<engine::MeshRenderer*> cubes;
  for (int i = 0; i < 3; ++i) {
    auto& go = scene.CreateObject("Cube");
    // At x = -1, 0 and 1, all inside the view, since a culled cube would be missing from the
    // instance count.
    go.GetTransform().SetPosition({static_cast<float>(i) - 1, 0, 0});
    cubes.push_back(&go.AddComponent<engine::MeshRenderer>());
    cubes.back()->SetPrimitive(engine::PrimitiveType::Cube);
  }
  auto& coarse = scene.CreateObject("Coarse").AddComponent<engine::MeshRenderer>();
  coarse.SetPrimitive(engine::PrimitiveType::Cylinder);
  // Compares the pointers: the three cubes hold one mesh object, which is what lets them be drawn
  // in a single call.
  EXPECT_EQ(cubes[0]->GetMesh(), cubes[2]->GetMesh());
  EXPECT_NE(coarse.GetMesh(), cubes[0]->GetMesh());
  const DrawList& list = Frame();
  ASSERT_EQ(list.MeshCalls().size(), 2u);
  EXPECT_EQ(list.MeshCalls()[0].mesh, cubes[0]->GetMesh().get());
  EXPECT_EQ(list.MeshCalls()[0].instanceCount, 3u);
  // A mesh of its own leaves the others as they were.
  cubes[1]->SetMesh(engine::primitive_mesh::Create(engine::PrimitiveType::Cube));
  // 24 is the cube's own vertex count, four corners for each of six faces, so its triangles still
  // fit. Moving them all to the origin would shrink the shared cube's bounds to nothing if the
  // mesh were still shared.
  cubes[1]->GetMesh()->SetVertices(std::vector<engine::Vector3>(24, engine::Vector3{}));
  EXPECT_EQ(cubes[0]->GetMesh()->LocalBounds().extents, engine::Vector3(0.5f, 0.5f, 0.5f));
}

// Counts what the render system asks a backend to get ready.
class PreparingBackend : public engine::NullBackend {
 public:
  // Records the shader's name at each call, so both the order and any repeats can be checked.
  void Prepare(const Material& material) override { prepared.push_back(material.GetShader()->Name()); }
  std::vector<std::string> prepared;
};

TEST(RenderSystemPreparing, AScenesFirstRenderReadiesWhatItsRenderersDrawWithTheInactiveOnesToo) {
  // Builds its own app instead of using the fixture, so that the counting backend is in place
  // before the first scene is loaded.
  test_support::TestApp app;
  auto backend = std::make_unique<PreparingBackend>();
  // Taken before the move below empties the pointer. The backend object itself stays where it is,
  // now owned by the render system, so the reference holds as long as that backend is not
  // replaced.
  PreparingBackend& seen = *backend;
  engine::RenderSystem::Current().SetBackend(std::move(backend));
  app.Load([](engine::Scene& s) {
    s.CreateObject("Box").AddComponent<engine::MeshRenderer>().SetPrimitive(engine::PrimitiveType::Cube);
    // The template of an effect that plays later: inactive, so never drawn before it is copied.
    auto& effect = s.CreateObject("Effect");
    // It has no sprite, yet its default material is reason enough to get the shader ready.
    effect.AddComponent<engine::SpriteRenderer>();
    effect.SetActive(false);
  });
  app.Step();
  // The box comes first because its object was created first.
  EXPECT_EQ(seen.prepared, (std::vector<std::string>{"Lit/Default", "Sprites/Default"}));
  app.Step(3);
  EXPECT_EQ(seen.prepared.size(), 2u) << "once per scene";
  // The new scene's shader was already readied for the one before, yet it is asked for again: the
  // record is kept per scene.
  app.Load([](engine::Scene& s) { s.CreateObject("Other").AddComponent<engine::SpriteRenderer>(); });
  app.Step();
  EXPECT_EQ(seen.prepared.size(), 3u) << "and again for the next scene";
}

TEST_F(RenderSystemTest, SpritesOfOneTextureAndTheDefaultMaterialBatchTogether) {
  MakeCamera("Camera", 0);
  for (const char* name : {"A", "B", "C"}) MakeSprite(name);
  // GetMaterial gives the renderer a material of its own, so the tint doesn't reach the other
  // three. It also takes this sprite out of their batch, which makes two.
  MakeSprite("Tinted").GetMaterial().SetColor("_Color", {1, 0, 0, 1});
  const DrawList& list = Frame();
  EXPECT_EQ(list.ItemCount(), 4u);
  EXPECT_EQ(list.Batches().size(), 2u);
  auto& backend = static_cast<engine::NullBackend&>(engine::RenderSystem::Current().Backend());
  EXPECT_EQ(backend.LastBatchCount(), 2u);
  // The null backend draws no pixels, so reading them back is an error rather than an empty image.
  EXPECT_THROW(engine::RenderSystem::Current().ReadPixels(), std::logic_error);
}

TEST_F(RenderSystemTest, WillRenderRunsBeforeAnythingIsCollected) {
  MakeCamera("Camera", 0);
  // A start value that no frame here can produce, so the 0 expected below also proves that the
  // handler ran.
  std::size_t itemsSeen = 99;
  auto subscription = engine::RenderSystem::Current().WillRender.Subscribe([&] {
    itemsSeen = engine::RenderSystem::Current().LastFrame().ItemCount();
    MakeSprite("Late");  // what a canvas rebuild adds is drawn in the same frame
  });
  const DrawList& list = Frame();
  EXPECT_EQ(itemsSeen, 0u);
  EXPECT_EQ(list.ItemCount(), 1u);
  // The handler refers to a local of this test and adds a sprite at each call, so it is taken off
  // before the test ends.
  subscription.Dispose();
}

TEST_F(RenderSystemTest, SpriteQuadsSitAroundThePivotInUnitsAndFollowFlips) {
  MakeCamera("Camera", 0);
  engine::SpriteSettings s;
  // At 2 pixels to a unit the full sprite is 2 by 1 units. The pivot a quarter in puts its left
  // edge at -0.5 and its right at 1.5; the trimmed column is half a unit, which leaves 1.
  s.rect = {0, 0, 4, 2};
  s.pivot = {0.25f, 0};
  s.padding = {0, 0, 1, 0};  // the right column is trimmed off
  s.pixelsPerUnit = 2;
  auto& r = MakeSprite("Sprite");
  r.SetSprite(std::make_shared<engine::Sprite>(std::make_shared<engine::Texture>(engine::Image(8, 2)), s));
  // x = 10 is far outside the view, yet the quad is expected in the list, so the test counts on
  // sprites not being culled as meshes are.
  r.GetTransform().SetPosition({10, 0, 0});
  EXPECT_EQ(r.LocalMin(), engine::Vector2(-0.5f, 0));
  EXPECT_EQ(r.LocalMax(), engine::Vector2(1, 1));
  const DrawList& list = Frame();
  ASSERT_EQ(list.Vertices().size(), 4u);
  EXPECT_EQ(list.Vertices()[0].position, engine::Vector3(9.5f, 0, 0));
  EXPECT_EQ(list.Vertices()[2].position, engine::Vector3(11, 1, 0));
  // Vertex 2 is the upper right corner. Three of the texture's eight columns are left after the
  // trim, so u ends at 3 / 8.
  EXPECT_EQ(list.Vertices()[2].uv, engine::Vector2(3.0f / 8, 1));
  r.SetFlipX(true);
  const DrawList& flipped = Frame();
  // Flipping mirrors the quad about the pivot: -0.5 to 1 becomes -1 to 0.5. Vertex 0 is still the
  // lower left corner, and the u values change sides instead.
  EXPECT_EQ(flipped.Vertices()[0].position, engine::Vector3(9, 0, 0));
  EXPECT_EQ(flipped.Vertices()[0].uv, engine::Vector2(3.0f / 8, 0));
  EXPECT_EQ(flipped.Vertices()[2].position, engine::Vector3(10.5f, 1, 0));
}

TEST_F(RenderSystemTest, AKeptSpriteQuadFollowsEveryChangeOfNodeParentSpriteAndColour) {
  MakeCamera("Camera", 0);
  auto& parent = scene.CreateObject("Parent");
  auto& r = MakeSprite("Sprite");
  engine::SpriteSettings unit;
  // One pixel at one pixel to a unit is a quad of 1 by 1. With the pivot in the middle, its lower
  // left corner is half a unit from the node on both axes.
  unit.rect = {0, 0, 1, 1};
  unit.pixelsPerUnit = 1;
  r.SetSprite(std::make_shared<engine::Sprite>(texture, unit));
  r.GetTransform().SetParent(&parent.GetTransform());
  r.GetTransform().SetLocalPosition({1, 0, 0});
  // Draws a frame and returns its first vertex by value, so the result outlives the next frame. An
  // empty frame throws, as reading element 0 of an empty span would be undefined.
  auto lowerLeft = [&] {
    const std::span<const Vertex> drawn = Frame().Vertices();
    if (drawn.empty()) throw std::out_of_range("nothing drawn");
    return drawn[0];
  };
  EXPECT_EQ(lowerLeft().position, engine::Vector3(0.5f, -0.5f, 0));
  EXPECT_EQ(lowerLeft().position, engine::Vector3(0.5f, -0.5f, 0));  // kept, and still right

  // The changes build on each other: each row's expected vertex includes all the changes above it,
  // so the rows can't be reordered or run alone.
  struct Change {
    const char* what;
    std::function<void()> make;
    engine::Vector3 position;
    engine::Color32 color;
    engine::Vector2 uv{0, 0};
  };
  engine::SpriteSettings wide;
  wide.rect = {0, 0, 4, 1};
  wide.pixelsPerUnit = 1;
  auto wideTexture = std::make_shared<engine::Texture>(engine::Image(4, 1));
  const Change changes[] = {
      {"the node moves",
       [&] {
         r.GetTransform().SetLocalPosition({2, 0, 0});
       },
       {1.5f, -0.5f, 0},
       {255, 255, 255, 255}},
      {"the parent moves",
       [&] {
         parent.GetTransform().SetPosition({0, 3, 0});
       },
       {1.5f, 2.5f, 0},
       {255, 255, 255, 255}},
      {"the parent scales",
       [&] {
         // The node's local (2, 0) is doubled to (4, 0) and raised to (4, 3) by the parent, and
         // the half size grows to 1, so the corner is at (3, 2).
         parent.GetTransform().SetLocalScale({2, 2, 1});
       },
       {3, 2, 0},
       {255, 255, 255, 255}},
      {"the colour changes",
       [&] {
         r.SetColor({1, 0, 0, 1});
       },
       {3, 2, 0},
       {255, 0, 0, 255}},
      {"the sprite changes",
       [&] { r.SetSprite(std::make_shared<engine::Sprite>(wideTexture, wide)); },
       {0, 2, 0},
       {255, 0, 0, 255}},
      {"it flips", [&] { r.SetFlipY(true); }, {0, 2, 0}, {255, 0, 0, 255}, {0, 1}},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.make();
    const engine::Vertex v = lowerLeft();
    EXPECT_EQ(v.position, c.position);
    EXPECT_EQ(v.color, c.color);
    EXPECT_EQ(v.uv, c.uv);
  }
  // A copy sits on a node of its own.
  auto& copy = scene.Instantiate(r.GetGameObject(), nullptr);
  // Without a parent the copy no longer has the doubled scale. Half of its 4 units to the left of
  // -10 gives -12, and half a unit below 0 gives -0.5.
  copy.GetTransform().SetLocalPosition({-10, 0, 0});
  copy.GetTransform().SetLocalScale({1, 1, 1});
  const DrawList& both = Frame();
  ASSERT_EQ(both.Vertices().size(), 8u);
  // The copy's quad follows the original's four vertices; a quad shared between the two would show
  // the original's position here.
  EXPECT_EQ(both.Vertices()[4].position, engine::Vector3(-12, -0.5f, 0));
}

}  // namespace

namespace {

TEST_F(RenderSystemTest, AKeptSpriteQuadFollowsItsSortingOrderMaterialAndSlot) {
  MakeCamera("Camera", 0);
  auto& a = MakeSprite("A");
  auto& b = MakeSprite("B");
  engine::SpriteSettings unit;
  unit.rect = {0, 0, 1, 1};
  // A texture of its own keeps b out of a's batch, so the first batch tells which of the two was
  // drawn first.
  b.SetSprite(std::make_shared<engine::Sprite>(engine::Texture::Solid(engine::Color32{0, 0, 0, 255}), unit));
  const engine::Texture* aTexture = a.GetSprite()->GetTexture().get();
  const engine::Texture* bTexture = b.GetSprite()->GetTexture().get();
  // Returns a copy of the batch, so it can be compared after later frames have been drawn.
  auto firstDrawn = [&] {
    const DrawList& list = Frame();
    if (list.Batches().empty()) throw std::out_of_range("nothing drawn");
    return list.Batches()[0];
  };
  EXPECT_EQ(firstDrawn().mainTexture, aTexture);  // the order they came in
  b.SetSortingOrder(-1);
  EXPECT_EQ(firstDrawn().mainTexture, bTexture);

  const engine::Material* defaultMaterial = firstDrawn().material;
  // Equal in content but another object. The check goes by address, so a batch still holding the
  // default material would be noticed.
  auto shared = std::make_shared<engine::Material>(*defaultMaterial);
  b.SetSharedMaterial(shared);
  EXPECT_EQ(firstDrawn().material, shared.get());
  // Asking for the renderer's own material replaces the shared one just set, and the next frame
  // has to draw with the new object.
  engine::Material& own = b.GetMaterial();
  EXPECT_EQ(firstDrawn().material, &own);

  // A disabled renderer frees its slot and the next one enabled may take it:
  // each draws its own quad, and a change to the one gone reaches nothing.
  b.SetEnabled(false);
  auto& c = MakeSprite("C");
  c.GetTransform().SetPosition({5, 0, 0});
  // b is disabled while this is set. If the colour went to the slot b used to have, c might turn
  // red; instead it has to wait until b is drawn again.
  b.SetColor({1, 0, 0, 1});
  const DrawList& list = Frame();
  ASSERT_EQ(list.Vertices().size(), 8u);
  // Vertices 0 to 3 are a's and 4 to 7 are c's. Half of 0.01 off the centre at x = 5 gives 4.995.
  EXPECT_EQ(list.Vertices()[4].position, engine::Vector3(4.995f, -0.005f, 0));
  EXPECT_EQ(list.Vertices()[4].color, engine::Color32::White());
  b.SetEnabled(true);
  // b comes first with its order of -1 and its own material; a and c share the default material
  // and the texture, so they make the second batch.
  ASSERT_EQ(Frame().Batches().size(), 2u);
  EXPECT_EQ(Frame().Batches()[0].material, &own);
  // b is drawn first, yet its vertices come third, after a's and c's: sorting arranges the indices
  // and leaves the vertices in the order submitted, and b was enabled last.
  EXPECT_EQ(Frame().Vertices()[8].color, (engine::Color32{255, 0, 0, 255}));
}

TEST_F(RenderSystemTest, ALightAndPrimitivesFromASceneFileDrawLitAndFlatMeshesStayFlat) {
  // Must come before the load below: the scene text names its components by type, and those names
  // are looked up among the registered types.
  test_support::RegisterEngineTypes(app.App().Get<engine::Content>().Types());
  // This scene takes the place of the one the fixture loaded, so from here on the test goes
  // through app.Scene() and not through the fixture's scene member.
  app.Load([](engine::Scene& s) {
    engine::LoadSceneText(s, "lit.scene.json", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "node": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}]},
      {"name": "Sun", "node": {"rotation": [90, 0, 0]}, "components": [{"type": "Light", "color": [1, 0.5, 0.25, 1],
                                                                        "intensity": 2}]},
      {"name": "Box", "components": [{"type": "MeshRenderer", "primitive": 1}]},
      {"name": "Ball", "node": {"position": [2, 0, 0]}, "components": [{"type": "MeshRenderer", "primitive": 2}]}]})");
  });
  // A flat mesh made in code, as the 2D renderers have always drawn.
  auto flat = std::make_shared<engine::Mesh>();
  const engine::Vector3 v[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const int t[] = {0, 1, 2};
  // Positions and triangles but no normals: that is what makes a mesh flat and sends it to the
  // unlit vertex stream.
  flat->SetVertices(v);
  flat->SetTriangles(t);
  app.Scene().CreateObject("Flat").AddComponent<engine::MeshRenderer>().SetMesh(flat);

  const DrawList& list = Frame();
  const auto& box = *app.Scene().Find("Box")->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(box.Primitive(), engine::PrimitiveType::Cube);
  ASSERT_EQ(box.SharedMaterial(), nullptr);  // the default, lit material
  // The camera's pass and the overlay's; the lighting is read from the camera's, which comes
  // first.
  ASSERT_EQ(list.Passes().size(), 2u);
  const engine::PassLighting& light = list.Passes()[0].settings.lighting;
  EXPECT_NEAR(light.direction.y, -1, 1e-5f);  // pitched down 90 degrees: shining straight down
  // The intensity of 2 multiplies red, green and blue and leaves alpha at 1.
  EXPECT_EQ(light.color, Color(2, 1, 0.5f, 1));
  // 24 is the box, four vertices for each of six faces so that every face has its own normals. The
  // ball's count is read from its mesh and so follows any change of its detail.
  EXPECT_EQ(list.LitVertexCount(),
            24u + static_cast<std::size_t>(
                      app.Scene().Find("Ball")->GetComponent<engine::MeshRenderer>()->GetMesh()->VertexCount()));
  EXPECT_EQ(list.Vertices().size(), 3u);
  int lit = 0;
  // Skips the flat mesh's batch. The lit ones must use the default lit shader, although neither
  // renderer was given a material.
  for (const engine::DrawBatch& b : list.Batches()) {
    if (!b.lit) continue;
    ++lit;
    EXPECT_EQ(b.material->GetShader()->Name(), "Lit/Default");
  }
  EXPECT_EQ(lit, 1);  // both shapes share the default lit material and batch

  // With no light left, only the ambient lights the pass.
  app.Scene().Find("Sun")->SetActive(false);
  engine::RenderSystem::Current().SetAmbientLight({0.1f, 0.2f, 0.3f, 1});
  // Taken afresh from the new frame, as the reference above belongs to an earlier one. Black for
  // the light's colour means that it adds nothing, which leaves the ambient.
  const engine::PassLighting& dark = Frame().Passes()[0].settings.lighting;
  EXPECT_EQ(dark.color, Color::Black());
  EXPECT_EQ(dark.ambient, Color(0.1f, 0.2f, 0.3f, 1));
}

}  // namespace
